// A small disk DDA run with every element kind, for the tests of the programs that read its
// files: twelve disks in three rows on a fixed floor, bonds along the bottom row and up the first
// column, a micro-crack, a movable plate above and a bolt through the middle row. The run lasts
// 40 steps of 1e-4 s with a frame every 10 steps, so its last step is a saved frame.
#pragma once

#include <filesystem>
#include <string>

// The size of the run; the defaults are the small run the tests check.
struct CSolvedRunShape
{
    int columns = 4, rows = 3;
    int steps = 40;                  // a frame every 10 steps
    bool bondEveryNeighbour = false; // else the bottom row and the first column only
};

class CSolvedRun
{
public:
    // Writes the task into a fresh folder under the temporary directory and runs it to its end.
    explicit CSolvedRun(const CSolvedRunShape& shape = {});
    // Removes the folder and everything the run wrote.
    ~CSolvedRun();
    CSolvedRun(const CSolvedRun&) = delete;
    CSolvedRun& operator=(const CSolvedRun&) = delete;

    // Empty when the run ended well and left both files.
    const std::string& Error() const { return m_error; }
    const std::filesystem::path& Folder() const { return m_folder; }
    const std::filesystem::path& ProcessFile() const { return m_processFile; }
    // The solver's final model file of the run.
    const std::filesystem::path& ModelFile() const { return m_modelFile; }

    static constexpr int kDisks = 12;
    static constexpr int kFrames = 5; // steps 0, 10, 20, 30, 40

private:
    std::filesystem::path m_folder, m_processFile, m_modelFile;
    std::string m_error;
};
