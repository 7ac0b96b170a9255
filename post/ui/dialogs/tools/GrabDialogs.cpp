// vorex_grab_postdialogs: renders every post-processor dialog offscreen into one PNG, for
// reviewing texts and layouts. Usage: QT_QPA_PLATFORM=offscreen vorex_grab_postdialogs out.png
#include "CModelDataAdvancedFunctionDlg.h"
#include "CModelDataSetExportCalculationProcessDataDlg.h"
#include "DiskSelectionDialogs.h"
#include "ExportDataDialogs.h"
#include "OtherElementDialogs.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Builds a T on the heap and returns it through the base pointer, so dialogs of unrelated types
// fit the single list of makers in main.
template <typename T> std::unique_ptr<QDialog> Shown()
{
    auto dialog = std::make_unique<T>();
    // The test is made per T at compile time: where T has no ShowValues() the call is discarded,
    // so one template serves dialogs with and without it.
    if constexpr (requires { dialog->ShowValues(); })
        dialog->ShowValues();
    return dialog;
}

// Has its own maker because the fields must be filled between construction and ShowValues(), a gap
// that Shown<T> does not offer.
std::unique_ptr<QDialog> SubsetExport()
{
    auto dialog = std::make_unique<CModelDataSetExportCalculationProcessDataDlg>();
    dialog->m_saveDataTimeInterval = 0.01;
    dialog->m_stepsPerSavedFrame = 10;
    dialog->m_startTime = 0.05;
    dialog->m_endTime = 0.8;
    dialog->m_startTimeStep = 5;
    dialog->m_endTimeStep = 80;
    dialog->m_lastFrameIndex = 75;
    dialog->m_fieldOutputList = {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    dialog->m_outputPath = "/data/run_Output.VXFP2";
    dialog->ShowValues();
    return dialog;
}
} // namespace

int main(int argc, char** argv)
{
    // Counts the arguments before QApplication could strip Qt's own options, so "-platform
    // offscreen" on the command line ends here with the usage text; the platform has to come from
    // the environment. Exit code 2 means wrong usage, 1 a failed save.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));

    // SubsetExport must stay last: the layout below takes the final image as the big one and puts
    // it right of the columns. Add other dialogs before it.
    const std::vector<std::function<std::unique_ptr<QDialog>()>> makers = {
        Shown<CDiskDDAControllerBondNumberSelectDiskDlg>,
        Shown<CDiskDDAControllerCircleSelectDiskDlg>,
        Shown<CDiskDDAControllerCoordinateSpanSelectDiskDlg>,
        Shown<CDiskDDAControllerGroupRangeSelectDiskDlg>,
        Shown<CDiskDDAControllerOtherSelectDiskDlg>,
        Shown<CDiskDDAControllerRadiusSelectDiskDlg>,
        Shown<CDiskDDAControllerSelectionLineDistanceSelectDiskDlg>,
        Shown<CDiskDDAControllerSelectionLineSelectDiskDlg>,
        Shown<CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg>,
        Shown<CModelDataCoordinateSpanSelectOtherElementDlg>,
        Shown<CModelDataCircleSelectOtherElementDlg>,
        Shown<CModelDataGroupSelectLineSegmentDlg>,
        Shown<CModelDataSetDiskGroupDlg>,
        Shown<CModelDataSetSelectLineSegmentDlg>,
        Shown<CModelDataAdvancedFunctionDlg>,
        Shown<CModelDataSetExportBoltDataDlg>,
        Shown<CModelDataSetExportCuttingLineDataDlg>,
        Shown<CModelDataSetExportDLDataDlg>,
        Shown<CModelDataSetExportDiskDataDlg>,
        Shown<CModelDataSetExportOtherDataDlg>,
        SubsetExport,
    };

    // Each dialog with its title above it; small ones in columns, the export dialog at the right.
    const int margin = 12;
    const int titleHeight = 20;
    std::vector<QImage> images;
    std::vector<QString> titles;
    for (const auto& make : makers)
    {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        // Lets Qt deliver the pending show and layout events, so the grab sees the dialog laid
        // out.
        QApplication::processEvents();
        // The image outlives the dialog, which is destroyed at the end of each pass. Images and
        // titles grow together, so one index fits both.
        images.push_back(dialog->grab().toImage());
        titles.push_back(dialog->windowTitle());
        dialog->hide();
    }
    const int columns = 4;
    // columnX has one entry more than there are columns: the last is the left edge of the big
    // dialog. columnY holds the next free y of each column.
    std::vector<int> columnX(columns + 1, margin), columnY(columns, margin);
    std::vector<QPoint> places;
    int small = static_cast<int>(images.size()) - 1;
    for (int i = 0; i < small; ++i)
    {
        const int column = i % columns;
        // Stores the column number as x, not pixels, because column widths are known only after
        // all small images are measured. With a first image 100 high, column 0 starts at y = 12
        // and its next dialog at 12 + 20 + 100 + 12 = 144.
        places.push_back(QPoint(column, columnY[column]));
        columnY[column] += titleHeight + images[i].height() + margin;
    }
    std::vector<int> columnWidth(columns, 0);
    for (int i = 0; i < small; ++i)
        columnWidth[i % columns] = std::max(columnWidth[i % columns], images[i].width());
    // Running sum of widths: columns 200 and 150 wide give left edges 12, 224 and 386.
    for (int c = 0; c < columns; ++c)
        columnX[c + 1] = columnX[c] + columnWidth[c] + margin;
    const QImage& big = images.back();
    const int width = columnX[columns] + big.width() + margin;
    int height = titleHeight + big.height() + 2 * margin;
    // Each columnY already includes the margin below its last image, so it can be compared
    // directly with the sheet height.
    for (int y : columnY)
        height = std::max(height, y);

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(QApplication::font());
    for (int i = 0; i < small; ++i)
    {
        const QPoint at(columnX[places[i].x()], places[i].y());
        // drawText takes the baseline, here 15 pixels below the top of the title strip, which
        // leaves 5 for descenders.
        painter.drawText(at + QPoint(0, titleHeight - 5), titles[i]);
        painter.drawImage(at + QPoint(0, titleHeight), images[i]);
    }
    painter.drawText(QPoint(columnX[columns], margin + titleHeight - 5), titles.back());
    painter.drawImage(QPoint(columnX[columns], margin + titleHeight), big);
    painter.end();
    // No format is passed, so Qt picks it from the file name's suffix; an unknown suffix fails
    // like an unwritable path.
    if (!sheet.save(QString::fromLocal8Bit(argv[1])))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
