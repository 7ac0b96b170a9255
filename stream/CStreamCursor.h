// CStreamCursor: the one bounded, strict reader of every file format, over CDataStream's checked reads.
//
// Every value must be present with its tag. The first value that is missing or of another kind, a
// count that is negative or that the bytes left cannot hold, or an index outside its range marks
// the cursor failed and records what failed and where (the byte at which the failing item starts);
// every later read returns the default and leaves its target alone, so a reader runs to its end
// without checks after each value and asks Ok() once. Nothing is allocated for a count before the
// count has been checked against the bytes left: a record of the smallest encoded size
// (`minElementBytes`, tag bytes included) times the count must fit.
//
// The same object is the reading visitor of the record field tables (`VisitFields(v, record)`):
// Int, Double, Bool and Extra take references. CStreamRecordWriter is the writing visitor.
#pragma once

#include "CDataStream.h"

#include <cstdint>
#include <string>
#include <vector>

class CStreamCursor
{
public:
    enum class EFailure
    {
        None,
        MissingValue,    // no value of the expected kind at the position
        NegativeCount,   // a count below zero
        CountBeyondData, // a count whose records cannot fit in the bytes left
        Incomplete,      // records counted elsewhere cannot fit in the bytes left
        IndexOutOfRange, // an index outside [0, limit)
        TrailingData,    // bytes left after the last value of a block
        Refused,         // a reader's own check, with its reason
    };

    // The size of a tagged INT32, DOUBLE and BOOL, for the minimum record sizes of the readers.
    static constexpr std::size_t kInt32Bytes = 5, kDoubleBytes = 9, kBoolBytes = 2;

    explicit CStreamCursor(CDataStream& stream) : m_stream(stream) {}
    CStreamCursor(const CStreamCursor&) = delete;
    CStreamCursor& operator=(const CStreamCursor&) = delete;

    CDataStream& Stream() const { return m_stream; }
    std::uint64_t Position() const { return m_stream.Position(); }
    std::size_t Remaining() const { return m_stream.Remaining(); }
    bool AtEnd() const { return m_stream.AtEnd(); }

    // --- the failure -------------------------------------------------------------------------
    bool Ok() const { return m_failure == EFailure::None; }
    bool Failed() const { return !Ok(); }
    EFailure Failure() const { return m_failure; }
    // The byte at which the failing value, count or index starts, counted from the file's start
    // when the stream's file offset was set.
    std::uint64_t FailurePosition() const { return m_failurePosition; }
    // Where the stream's first byte stands in its file, for a stream that holds one block of a
    // larger file: the failure position is then the byte's offset in the file. 0 by default.
    void SetFileOffset(std::uint64_t offset) { m_fileOffset = offset; }
    // The name of the failing field ("" when the read named none).
    const std::string& FailureField() const { return m_failureField; }
    // The refused count or index.
    std::int64_t FailureValue() const { return m_failureValue; }
    // The record of a list being read when the cursor failed (0 for the first; -1 when none was set).
    std::int64_t FailureRecord() const { return m_failureRecord; }
    // A text for the user, in the reader's own words for what is read: "place：reason（字节位置 n）"
    // (FailurePlace; just "reason（字节位置 n）" when nothing was named), with k of "第 k 条" counted
    // from 1; the reason is the one given to Fail or the kind's own with the refused count or index.
    std::string Message() const;

    // The record of a list that is being read (index 0 for the first), for the failure text. The
    // reader sets it in its loop over the list and clears it after; the list name must outlive the read.
    void SetRecord(const char* list, std::int64_t index)
    {
        m_recordList = list;
        m_record = index;
    }
    void ClearRecord() { SetRecord(nullptr, -1); }
    // The block of the file being read (a text that outlives the read, nullptr for none), named
    // first in the failure text.
    void SetSection(const char* section) { m_section = section; }
    // Where the cursor failed, in the reader's words: "section，list 第 k 条，field", each part
    // only when set (and not repeating the one before); empty when nothing was named.
    std::string FailurePlace() const;

    // Marks the cursor failed with a reason of the reader's own (the first failure is kept).
    void Fail(const char* field, const std::string& reason);

    // --- values: returned, the default after a failure ----------------------------------------
    std::int32_t Int32(const char* field = "")
    {
        std::int32_t v = 0;
        Take(v, field);
        return v;
    }
    std::int64_t Int64(const char* field = "")
    {
        std::int64_t v = 0;
        Take(v, field);
        return v;
    }
    double Double(const char* field = "")
    {
        double v = 0;
        Take(v, field);
        return v;
    }
    bool Bool(const char* field = "")
    {
        bool v = false;
        Take(v, field);
        return v;
    }
    char Char(const char* field = "")
    {
        char v = 0;
        Take(v, field);
        return v;
    }
    std::string String(const char* field = "")
    {
        std::string v;
        Take(v, field);
        return v;
    }

    // Reads any value CDataStream reads (scalars, strings, vectors, sets, maps) into the target;
    // a container is added to as CDataStream's readers add. False after a failure.
    template <class T> bool Take(T& target, const char* field = "")
    {
        if (Failed())
            return false;
        if (m_stream.ReadValue(target))
            return true;
        // A failed read leaves the position at the value's start.
        SetFailure(EFailure::MissingValue, field, Position(), 0);
        return false;
    }

    // Reads the value when one of its kind is next; otherwise the target keeps what it holds and
    // the cursor stays as it is (fields that older writers left out).
    template <class T> void Optional(T& target)
    {
        if (Ok())
            m_stream.ReadValue(target);
    }

    // A CUSTOM block as a new stream; empty after a failure.
    CDataStream Custom(const char* field = "");

    // --- counts and indexes ------------------------------------------------------------------
    // An INT32 count of records of at least minElementBytes each; 0 after a failure.
    std::int32_t Count(std::size_t minElementBytes, const char* field = "");
    // Records counted elsewhere must fit in the bytes left.
    void Expect(std::int64_t count, std::size_t minElementBytes, const char* field = "");
    // An INT32 index in [0, limit); 0 after a failure.
    std::int32_t Index(std::int32_t limit, const char* field = "");
    // Nothing may follow the last value of a block.
    void ExpectEnd();

    // --- the reading visitor of the field tables -----------------------------------------------
    void Int(int& value) { Take(value); }
    void Double(double& value) { Take(value); }
    void Bool(bool& value) { Take(value); }
    void String(std::string& text) { Take(text); }
    // An INT32 count and that many DOUBLEs, replacing the vector.
    void Extra(std::vector<double>& values);
    // A value the writer computes from others; the reader keeps what stands in the file.
    template <class T> void Derived(T& target, const T&) { Take(target); }
    // An INT32 count and that many records, each read through its field table; a named list names
    // the count and each record in the failure text.
    template <class TRecord>
    void Records(std::vector<TRecord>& records, std::size_t minRecordBytes, const char* list = nullptr)
    {
        records.assign(static_cast<std::size_t>(Count(minRecordBytes, list ? list : "")), TRecord{});
        for (std::size_t i = 0; i < records.size() && Ok(); ++i)
        {
            if (list)
                SetRecord(list, static_cast<std::int64_t>(i));
            VisitFields(*this, records[i]);
        }
        if (list)
            ClearRecord();
    }

private:
    void SetFailure(EFailure failure, const char* field, std::uint64_t at, std::int64_t value);

    CDataStream& m_stream;
    EFailure m_failure = EFailure::None;
    std::uint64_t m_failurePosition = 0;
    std::uint64_t m_fileOffset = 0;
    std::int64_t m_failureValue = 0;
    const char* m_section = nullptr;
    std::string m_failureSection;
    const char* m_recordList = nullptr;
    std::int64_t m_record = -1;
    std::string m_failureRecordList;
    std::int64_t m_failureRecord = -1;
    std::string m_failureField;
    std::string m_reason;
};

// The reading visitor for fields that older writers may have left out: each value is read when
// one of its kind is next, otherwise the field keeps what it holds. It never fails the cursor.
class CStreamOptionalFields
{
public:
    explicit CStreamOptionalFields(CStreamCursor& cursor) : m_cursor(cursor) {}
    void Int(int& value) { m_cursor.Optional(value); }
    void Double(double& value) { m_cursor.Optional(value); }
    void Bool(bool& value) { m_cursor.Optional(value); }

private:
    CStreamCursor& m_cursor;
};

// The writing visitor of the field tables: the same values in the same order as CStreamCursor reads.
class CStreamRecordWriter
{
public:
    explicit CStreamRecordWriter(CDataStream& stream) : m_stream(stream) {}

    CDataStream& Stream() const { return m_stream; }
    void Int(int value) { m_stream.WriteInt32(value); }
    void Double(double value) { m_stream.WriteDouble(value); }
    void Bool(bool value) { m_stream.WriteBool(value); }
    void String(const std::string& text) { m_stream.WriteString(text); }
    void Count(std::size_t count) { m_stream.WriteInt32(static_cast<std::int32_t>(count)); }
    void Extra(const std::vector<double>& values)
    {
        Count(values.size());
        for (double v : values)
            m_stream.WriteDouble(v);
    }
    template <class T> void Derived(const T&, const T& written) { m_stream.WriteValue(written); }
    template <class TRecord> void Records(const std::vector<TRecord>& records)
    {
        Count(records.size());
        for (const TRecord& r : records)
            VisitFields(*this, r);
    }

private:
    CDataStream& m_stream;
};
