// ProjectFileContent: the project file (".VX2D") as bytes and as plain data.
//
// The file is one CDataStream: the model part (CPreModel::Save), the geometry items (INT32 count,
// then per item its text as STRING and its property map as a byte vector), the solver items in
// the same form, and the root's property map as a byte vector. A property map is the QDataStream
// (version Qt_6_0, default byte order) form of a QVariantMap.
//
// Reading stages everything: the model part is read into a scratch model without observers and
// every map is checked and decoded, so a caller changes its live project only after the whole
// file has been found good. No widget is involved; the fuzz target uses this directly.
#pragma once

#include <QString>
#include <QVariantMap>

#include <cstddef>
#include <string>
#include <vector>

class CDataStream;

// Registers, once, every value type a saved property map can hold (the list types, the
// string-list list, the colour vector). Safe to call any number of times; readers call it too.
void RegisterProjectMapTypes();

// One saved tree item: its text and its property map.
struct CProjectItemRecord
{
    QString text;
    QVariantMap map;
};

// What a project file holds besides the model part.
struct CProjectWrapper
{
    std::vector<CProjectItemRecord> geometryItems;
    std::vector<CProjectItemRecord> solverItems;
    QVariantMap settings;
};

// The encoded map: QDataStream Qt_6_0 over a QVariantMap; an empty map gives an empty vector.
std::vector<char> EncodePropertyMap(const QVariantMap& map);
// Decodes a map. Before Qt reads anything, the bytes are walked: every type must be one a
// property map can hold, every count and length must fit the bytes left, nothing may follow the
// map. An empty vector is an empty map. False, with the reason, on anything else.
bool DecodePropertyMap(const std::vector<char>& bytes, QVariantMap& map, std::string& error);

// Appends the wrapper after a model part.
void WriteProjectWrapper(CDataStream& stream, const CProjectWrapper& wrapper);
// Reads the wrapper from the stream's position. Every section must be there; a record count must
// be non-negative and fit the bytes left; every record must read and decode. On failure the
// wrapper is left empty and the reason is in error.
bool ReadProjectWrapper(CDataStream& stream, CProjectWrapper& wrapper, std::string& error);

// Checks a whole project file: the model part on a scratch model (without observers), then the
// wrapper. On success `modelPartEnd` is the offset just after the model part and the wrapper is
// filled; the live model can then be loaded from the same bytes. Nothing outside is changed.
bool StageProjectFile(const char* data, std::size_t size, CProjectWrapper& wrapper, std::size_t& modelPartEnd,
                      std::string& error);
