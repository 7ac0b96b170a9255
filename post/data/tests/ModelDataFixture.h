// A CModelData wired to a scripted prompt, with every signal it emits recorded.
#pragma once

#include "CModelData.h"
#include "CScriptedPrompt.h"
#include "TestFiles.h"

#include <map>
#include <string>
#include <vector>

// Arguments of one InitDataChanged emission. The constructor's lambda fills it by position, so the
// fields must keep the signal's argument order: swapping two of the same type would still compile
// and mix up their values.
struct InitData
{
    qlonglong totalFrames;
    qlonglong totalStep;
    double totalTime;
    double saveInterval;
    int costMs;
};

// Wires the model to the prompt and connects a recording lambda to its signals, so a test acts on
// the model and then compares the recorded lists.
class ModelDataFixture : public ::testing::Test
{
protected:
    ModelDataFixture()
    {
        model.SetPrompt(&prompt);
        QObject::connect(&model, &CModelData::InitDataChanged,
                         [this](qlonglong f, qlonglong s, double t, double d, int ms) {
                             inits.push_back({f, s, t, d, ms});
                         });
        QObject::connect(&model, &CModelData::DataChanged, [this](int n, const float* p, const std::string& name) {
            // Keeps repeats and their order, while the map below holds only the latest data for a
            // name.
            layerOrder.push_back(name);
            // Copies the floats so that the record doesn't depend on the sender's buffer; n = 0
            // still leaves an entry, with an empty vector.
            layers[name] = std::vector<float>(p, p + n);
            if (n > 0)
            {
                EXPECT_NE(p, nullptr);
            }
        });
        QObject::connect(&model, &CModelData::FilePathNameChanged, [this](const QString& p) { paths.push_back(p); });
        QObject::connect(&model, &CModelData::CurrentStepAndTimeChanged,
                         [this](qlonglong s, double t) { stepTimes.emplace_back(s, t); });
        QObject::connect(&model, &CModelData::UpdateView, [this]() { ++updateViews; });
        QObject::connect(&model, &CModelData::FrameLoadFailed,
                         [this](qlonglong f, const QString&) { failedFrames.push_back(f); });
    }

    // Writes the file and opens it.
    bool Open(const std::vector<char>& bytes, const std::string& name = "run.VXFP2")
    {
        // The outcome is read from the model's state, not from what OpenFile returns.
        const auto path = files.Write(name, bytes);
        model.OpenFile(path.string());
        return model.IsFileOpen();
    }

    // Empties the records only; the model keeps its open file, so a test can drop the signals of
    // its own setup.
    void ClearRecords()
    {
        prompt.ClearRecords();
        inits.clear();
        layers.clear();
        layerOrder.clear();
        paths.clear();
        stepTimes.clear();
        updateViews = 0;
        failedFrames.clear();
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& r : prompt.Messages())
            texts.push_back(r.text);
        return texts;
    }

    TempFiles files;
    // Declared before the model, which holds a pointer to it, and therefore destroyed after it.
    CScriptedPrompt prompt;
    CModelData model;
    std::vector<InitData> inits;
    std::map<std::string, std::vector<float>> layers;
    std::vector<std::string> layerOrder;
    std::vector<QString> paths;
    std::vector<std::pair<qlonglong, double>> stepTimes;
    int updateViews = 0;
    std::vector<qlonglong> failedFrames;
};
