// CModelData: the model information of the loaded frame (advanced function "显示当前模型信息").
#include "CModelData.h"

#include "IPrompt.h"

#include <QString>

#include <iostream>

namespace
{
// Builds the multi-line summary of the loaded model from the header and the current frame, then
// hands it to the prompt, or to standard error when no prompt is set. Real numbers pass through
// one formatter with six significant digits, so 0.0000123456789 reads 1.23457e-05.
QString G(double v) { return QString::number(v, 'g', 6); }
} // namespace

// Placeholders are replaced in ascending order, so %10 to %12 are never read as %1 and a digit.
std::string CModelData::ModelInformationText() const
{
    // The micro-crack figure is half the number of records in the frame, so 10 records show as 5.
    // The limits of the region and the time step come from the header's settings, the radii from
    // the frame.
    const QString text = QString::fromUtf8("圆盘颗粒数：%1 (最大半径为%2，最小半径为%3)\n"
                                           "固定线数：%4\n"
                                           "可动线数：%5\n"
                                           "计算区域：x=%6~%7\n"
                                           "                          y=%8~%9\n"
                                           "粘结单元数量：%10\n"
                                           "微裂纹数量：%11\n"
                                           "时间步长：%12 s")
                             .arg(m_Header.DiskCount())
                             .arg(G(m_Frame.MaxRadius), G(m_Frame.MinRadius))
                             .arg(CountOf(m_Header.FixedLines))
                             .arg(CountOf(m_Header.MovableLines))
                             .arg(G(m_Header.Settings.CAX1), G(m_Header.Settings.CAX2), G(m_Header.Settings.CAY1),
                                  G(m_Header.Settings.CAY2))
                             .arg(CountOf(m_Frame.Bonds))
                             .arg(CountOf(m_Frame.MicroCracks) / 2)
                             .arg(G(m_Header.Settings.TimeStep));
    return text.toStdString();
}

void CModelData::ShowModelInformation()
{
    const std::string text = ModelInformationText();
    // The prompt is optional, so the text still appears somewhere without one.
    if (m_pPrompt)
        m_pPrompt->Information("模型信息", text);
    else
        std::cerr << text << std::endl;
}
