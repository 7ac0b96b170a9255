// The save dialogs' file names: what the user typed, with the chosen type's extension added
// when the name does not end in one of that type's extensions.
#pragma once

#include "IPrompt.h"

#include <string>

// The name with the first extension of `chosenEntry` (one entry of the dialog's filter, for
// example "Sphere 文件 (*.Sphere)") appended when the file name has no extension at all, as a
// file dialog's default suffix is; a name with an extension is the user's choice and stays as it
// is (the caller refuses one it cannot write). A chosen entry that takes any file ("*" or "*.*"),
// an entry without patterns and an empty name leave the name as it is.
std::string WithChosenExtension(const std::string& name, const std::string& chosenEntry);

// The save dialog of the programs: asks the prompt and adds the extension of the chosen entry
// (the first entry of `filter` for the plain dialog). Empty when the user cancelled.
std::string AskSaveFileName(IPrompt& prompt, const std::string& caption, const std::string& directory,
                            const std::string& filter);
std::string AskSaveFileName(IPrompt& prompt, const std::string& caption, const std::string& directory,
                            const std::string& filter, std::string& selectedFilter);
