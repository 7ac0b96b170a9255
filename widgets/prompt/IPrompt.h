// IPrompt: the one way the programs ask the user something (message boxes, file dialogs and
// the colour chooser).
//
// Libraries take an IPrompt instead of calling QMessageBox or QFileDialog, so they run
// headless in tests with CScriptedPrompt and with CQtPrompt in the programs. Texts are UTF-8.
// A prompt is used from the GUI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An sRGB colour with 8-bit components, so the interface stays free of Qt.
struct PromptColor
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;

    bool operator==(const PromptColor&) const = default;
};

class IPrompt
{
public:
    virtual ~IPrompt() = default;

    // Modal message boxes with one OK button.
    virtual void Information(const std::string& title, const std::string& text) = 0;
    virtual void Warning(const std::string& title, const std::string& text) = 0;
    virtual void Critical(const std::string& title, const std::string& text) = 0;
    // A question box with Yes and No, No being the default button; true for Yes.
    virtual bool Question(const std::string& title, const std::string& text) = 0;
    // A warning box with OK and Cancel, Cancel being the default button; true for OK. Without an
    // override it answers as cancelled.
    virtual bool WarningOkCancel(const std::string& title, const std::string& text)
    {
        (void)title, (void)text;
        return false;
    }

    // File dialogs; an empty result means the user cancelled. The filter uses Qt's syntax,
    // for example "VXFP2 文档 (*.VXFP2);;所有文件(*.*)".
    virtual std::string GetOpenFileName(const std::string& caption, const std::string& directory,
                                        const std::string& filter) = 0;
    virtual std::string GetSaveFileName(const std::string& caption, const std::string& directory,
                                        const std::string& filter) = 0;

    // Several files to open at once; an empty list means the user cancelled. Without an override
    // the single-file dialog is asked.
    virtual std::vector<std::string> GetOpenFileNames(const std::string& caption, const std::string& directory,
                                                      const std::string& filter)
    {
        std::string one = GetOpenFileName(caption, directory, filter);
        if (one.empty())
            return {};
        return {one};
    }
    // A save dialog that also reports the filter the user chose (one entry of `filter`, for
    // example "DXF 文件 (*.dxf)"); the filter is left unchanged when the dialog is cancelled.
    // Without an override the plain save dialog is asked and the filter is the first entry.
    virtual std::string GetSaveFileName(const std::string& caption, const std::string& directory,
                                        const std::string& filter, std::string& selectedFilter)
    {
        std::string name = GetSaveFileName(caption, directory, filter);
        if (!name.empty())
            selectedFilter = filter.substr(0, filter.find(";;"));
        return name;
    }
    // Opens the address in the system's browser; false when nothing could open it.
    virtual bool OpenUrl(const std::string& url)
    {
        (void)url;
        return false;
    }

    // The colour chooser, starting at the given colour (none: the chooser's own start colour).
    // An empty result means the user cancelled.
    virtual std::optional<PromptColor> GetColor(const std::optional<PromptColor>& initial,
                                                const std::string& title) = 0;

    // A modal progress bar with a cancel button over [minimum, maximum], for long walks on the
    // GUI thread. SetProgress moves the bar (letting the GUI process its events) and returns
    // false once the user has cancelled; EndProgress hides it, and nothing else does: the window
    // takes no input until then. An empty cancel text makes work that cannot be cancelled: no
    // button, no close box, Escape ignored, and SetProgress never false. Without an override a
    // progress shows nothing and is never cancelled.
    virtual void BeginProgress(const std::string& label, const std::string& cancelText, std::int64_t minimum,
                               std::int64_t maximum)
    {
        (void)label, (void)cancelText, (void)minimum, (void)maximum;
    }
    virtual bool SetProgress(std::int64_t value)
    {
        (void)value;
        return true;
    }
    virtual void EndProgress() {}
};
