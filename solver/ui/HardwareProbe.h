// The processor and graphics-adapter texts the solver program shows. A probe returns the raw
// texts; two pure functions turn them into what the hardware panel shows. An empty or useless
// answer keeps "无法识别".
#pragma once

#include <QString>

#include <functional>
#include <string>

struct CHardwareProbeOutput
{
    // The processor names, one per line.
    std::string processorOutput;
    // A blank line, "Caption", "-------", then one adapter caption per line (CR LF line ends).
    std::string graphicsOutput;
};

using HardwareProbe = std::function<CHardwareProbeOutput()>;

// Reads the distinct "model name" lines of the cpuinfo file and the DRM cards under the drm
// folder. Missing files give empty texts; nothing blocks.
CHardwareProbeOutput ProbeLinuxHardware(const std::string& cpuinfoPath = "/proc/cpuinfo",
                                        const std::string& drmFolder = "/sys/class/drm");

// White space simplified (names of several processors run together with one blank).
QString ParseProcessorText(const std::string& output);
// The last caption from the fourth line on that is not empty and not "OrayIddDriver".
QString ParseGraphicsText(const std::string& output);

inline const char* const kUnrecognisedHardware = "无法识别";
