// A headless IModelDataDialogs: records every dialog shown with the values it opened with,
// and answers from a queue (accept with values, or cancel). Values are the dialog's fields in
// order as doubles, options as 0 or 1. An empty queue answers as cancelled.
#pragma once

#include "IModelDataDialogs.h"

#include <deque>
#include <vector>

// Each Run method packs its parameters into doubles and hands them to the private Run, which
// records them and takes the next answer; on acceptance the method unpacks the answer into the
// caller's parameters. After a cancel or with no answer left, those parameters stay untouched. One
// queue serves every kind of dialog, so answers must be queued in the order the dialogs will open.
class CScriptedModelDataDialogs : public IModelDataDialogs
{
public:
    struct Shown
    {
        Dialog dialog;
        std::vector<double> values;
    };

    // The list replaces all the dialog's values, so it must be complete: a short one makes at()
    // throw std::out_of_range, while surplus values are ignored.
    void Accept(std::vector<double> values) { m_answers.push_back({true, std::move(values)}); }
    void Cancel() { m_answers.push_back({false, {}}); }
    // Refers to the live record: a later dialog may move its elements, and Clear() empties it.
    const std::vector<Shown>& ShownDialogs() const { return m_shown; }
    // Drops unused answers as well as records, so AllAnswersUsed() holds afterwards.
    void Clear()
    {
        m_shown.clear();
        m_answers.clear();
        m_processChoices.clear();
        m_processShown.clear();
    }
    bool AllAnswersUsed() const { return m_answers.empty(); }
    // Accepts the next calculation-process export dialog with these choices (Accept({}) keeps
    // the values it opened with).
    void AcceptProcessExport(CalculationProcessSubsetChoices choices)
    {
        // The empty accept is what Run consumes; the choices wait in a queue of their own because
        // they are not a list of doubles.
        m_answers.push_back({true, {}});
        m_processChoices.push_back(std::move(choices));
    }
    // What each calculation-process export dialog opened with.
    const std::vector<CalculationProcessExportDialogValues>& ProcessExportShown() const { return m_processShown; }

    bool RunChooser(Dialog d, int& index) override
    {
        std::vector<double> v{double(index)};
        if (!Run(d, v))
            return false;
        index = static_cast<int>(v.at(0));
        return true;
    }
    bool RunSpan(Dialog d, SpanParameters& s) override
    {
        std::vector<double> v{s.XMin, s.XMax, s.YMin, s.YMax};
        // Only this kind has the two options, so its record and its answer hold six values; other
        // spans hold four.
        if (d == Dialog::DiskCoordinateSpan)
            v.insert(v.end(), {double(s.Invert), double(s.WithinSelection)});
        // On success Run has overwritten v with the answer, so the reads below no longer see the
        // opening values.
        if (!Run(d, v))
            return false;
        s.XMin = v.at(0), s.XMax = v.at(1), s.YMin = v.at(2), s.YMax = v.at(3);
        if (d == Dialog::DiskCoordinateSpan)
            s.Invert = v.at(4) != 0, s.WithinSelection = v.at(5) != 0;
        return true;
    }
    bool RunCircle(Dialog d, CircleParameters& c) override
    {
        std::vector<double> v{c.X, c.Y, c.Radius};
        // Five values for the disk circle, three for other circles.
        if (d == Dialog::DiskCircle)
            v.insert(v.end(), {double(c.Invert), double(c.WithinSelection)});
        if (!Run(d, v))
            return false;
        c.X = v.at(0), c.Y = v.at(1), c.Radius = v.at(2);
        if (d == Dialog::DiskCircle)
            c.Invert = v.at(3) != 0, c.WithinSelection = v.at(4) != 0;
        return true;
    }
    bool RunRadiusRange(RadiusRangeParameters& r) override
    {
        std::vector<double> v{r.Min, r.Max, double(r.Invert), double(r.WithinSelection)};
        if (!Run(Dialog::DiskRadiusRange, v))
            return false;
        r.Min = v.at(0), r.Max = v.at(1), r.Invert = v.at(2) != 0, r.WithinSelection = v.at(3) != 0;
        return true;
    }
    bool RunGroupRange(GroupRangeParameters& g) override
    {
        std::vector<double> v{double(g.First), double(g.Second)};
        if (!Run(Dialog::DiskGroupRange, v))
            return false;
        // The casts cut off fractions: an answer of 2.9 becomes 2.
        g.First = static_cast<int>(v.at(0)), g.Second = static_cast<int>(v.at(1));
        return true;
    }
    bool RunInteger(Dialog d, int& value) override
    {
        std::vector<double> v{double(value)};
        if (!Run(d, v))
            return false;
        value = static_cast<int>(v.at(0));
        return true;
    }
    bool RunDouble(Dialog d, double& value) override
    {
        std::vector<double> v{value};
        if (!Run(d, v))
            return false;
        value = v.at(0);
        return true;
    }
    bool RunScanVector(ScanVectorParameters& s) override
    {
        std::vector<double> v{s.X, s.Y};
        if (!Run(Dialog::SelectionLineVectorScan, v))
            return false;
        s.X = v.at(0), s.Y = v.at(1);
        return true;
    }

    bool RunCalculationProcessExport(CalculationProcessExportDialogValues& values) override
    {
        m_processShown.push_back(values);
        std::vector<double> none;
        // Must be worked out before Run, which removes the answer from the queue.
        const bool scripted = !m_answers.empty() && m_answers.front().accept && m_answers.front().values.empty();
        // Records an empty value list for this dialog; what it opened with is kept in
        // m_processShown instead.
        if (!Run(Dialog::CalculationProcessExport, none))
            return false;
        // Without queued choices, an accepted dialog leaves values as they were.
        if (scripted && !m_processChoices.empty())
        {
            values.Choices = std::move(m_processChoices.front());
            m_processChoices.pop_front();
        }
        return true;
    }

private:
    struct Answer
    {
        bool accept;
        std::vector<double> values;
    };

    // Returns true only for an accept, and changes values only then.
    bool Run(Dialog d, std::vector<double>& values)
    {
        // Recorded before the queue is looked at, so cancelled and unanswered dialogs appear in
        // the record too.
        m_shown.push_back({d, values});
        if (m_answers.empty())
            return false;
        // Moved out first, since pop_front destroys the element.
        Answer a = std::move(m_answers.front());
        m_answers.pop_front();
        if (!a.accept)
            return false;
        values = std::move(a.values);
        return true;
    }

    std::vector<Shown> m_shown;
    std::deque<Answer> m_answers;
    std::deque<CalculationProcessSubsetChoices> m_processChoices;
    std::vector<CalculationProcessExportDialogValues> m_processShown;
};
