// A model test fixture with the window's controller on it: the controller asks the fixture's
// scripted prompt for file names and questions and runs its scripted dialogs.
#pragma once

#include "CModelDataController.h"
#include "CScriptedModelDataDialogs.h"

template <class Fixture> class WithController : public Fixture
{
protected:
    using Dialog = IModelDataDialogs::Dialog;

    // Writes the file and opens it through the open dialog.
    bool Open(const std::vector<char>& bytes, const std::string& name = "run.VXFP2")
    {
        const auto path = this->files.Write(name, bytes);
        this->prompt.QueueFileName(path.string());
        controller.OpenCalculationProcessFile();
        return this->model.IsFileOpen();
    }
    void OpenScene()
    {
        Fixture::OpenScene();
        dialogs.Clear();
    }
    void ClearAll()
    {
        Fixture::ClearAll();
        dialogs.Clear();
    }

    CScriptedModelDataDialogs dialogs;
    CModelDataController controller{this->model, &this->prompt, &dialogs};
};
