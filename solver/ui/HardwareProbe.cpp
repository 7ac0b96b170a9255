// Hardware texts of the solver program: the Linux probe and the two parsers.
#include "HardwareProbe.h"

#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace
{
// Text of nothing but white space returns early, because substr from npos would throw. "\t: x
// \r\n" gives ": x".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A file that cannot be opened leaves the line empty, so callers test for an empty text instead of
// an error.
std::string FirstLine(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    if (file)
        std::getline(file, line);
    return Trimmed(line);
}
} // namespace

CHardwareProbeOutput ProbeLinuxHardware(const std::string& cpuinfoPath, const std::string& drmFolder)
{
    CHardwareProbeOutput result;

    std::vector<std::string> names;
    std::ifstream cpuinfo(cpuinfoPath);
    std::string line;
    while (cpuinfo && std::getline(cpuinfo, line))
    {
        // rfind with position 0 compares only at the start of the line, so it is a starts-with
        // test.
        if (line.rfind("model name", 0) != 0)
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = Trimmed(line.substr(colon + 1));
        // cpuinfo repeats the name for each logical processor; the search keeps one copy, in the
        // order of first appearance.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const std::string& name : names)
        result.processorOutput += name + "\n";

    // Cards only ("card0"), not their connectors ("card0-HDMI-A-1").
    std::vector<std::string> captions;
    // With error codes instead of exceptions a missing folder simply gives no cards, and a failure
    // part-way keeps the captions already collected.
    std::error_code error;
    for (std::filesystem::directory_iterator it(drmFolder, error), end; !error && it != end; it.increment(error))
    {
        const std::string card = it->path().filename().string();
        if (card.rfind("card", 0) != 0 || card.find('-') != std::string::npos)
            continue;
        std::string caption = card;
        std::error_code linkError;
        // The link's target ends in the driver's name. With driver "drv" and ids 0x1 and 0x2 the
        // caption becomes "card0 drv [0x1:0x2]"; a part that cannot be read is left out.
        const auto driver = std::filesystem::read_symlink(it->path() / "device" / "driver", linkError);
        if (!linkError)
            caption += " " + driver.filename().string();
        const std::string vendor = FirstLine(it->path() / "device" / "vendor");
        const std::string device = FirstLine(it->path() / "device" / "device");
        if (!vendor.empty() || !device.empty())
            caption += " [" + vendor + ":" + device + "]";
        captions.push_back(caption);
    }
    // Directory order is unspecified, and ParseGraphicsText shows the last caption, so sorting
    // makes the choice repeatable. The order is by text: "card10" comes before "card2".
    std::sort(captions.begin(), captions.end());
    if (!captions.empty())
    {
        // These three lines are what ParseGraphicsText skips. The carriage return keeps the blank
        // line from counting as empty there; with a bare "\n" the first caption would move to
        // index 2 and be lost.
        result.graphicsOutput = "\r\nCaption\r\n-------\r\n";
        for (const std::string& caption : captions)
            result.graphicsOutput += caption + "\r\n";
    }
    return result;
}

QString ParseProcessorText(const std::string& output)
{
    // Line ends become blanks here, so "A\nB\n" is shown as "A B".
    const QString simplified = QString::fromUtf8(output.data(), static_cast<qsizetype>(output.size())).simplified();
    const QString first = simplified.split(QLatin1Char('\n')).first();
    return first.isEmpty() ? QString::fromUtf8(kUnrecognisedHardware) : first;
}

QString ParseGraphicsText(const std::string& output)
{
    QString text = QString::fromUtf8(kUnrecognisedHardware);
    const QStringList parts = QString::fromUtf8(output.data(), static_cast<qsizetype>(output.size()))
                                  .split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    // Later matches overwrite earlier ones, so the last usable caption wins. Fewer than four
    // parts, as when no card was found, leave the fallback text.
    for (qsizetype i = 3; i < parts.size(); ++i)
    {
        const QString part = parts[i].trimmed();
        if (!part.isEmpty() && !part.contains(QStringLiteral("OrayIddDriver")))
            text = part;
    }
    return text;
}
