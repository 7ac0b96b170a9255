// ColorComboBox: colour items, custom item, "More ..." item and the colour chooser.
#include "ColorComboBox.h"

#include "CQtPrompt.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPixmap>

namespace
{
// The custom item's data before a colour was put into it; parses to an invalid colour.
constexpr int CustomItemData = 3;

// The square is always drawn at the same place and size, so size changes only the transparent
// margin: 16 leaves one pixel on each side, 18 leaves more at the right and bottom.
QPixmap Swatch(const QBrush& brush, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(brush);
    painter.drawRect(1, 1, 13, 13);
    return pixmap;
}

QPixmap ColourSwatch(const QColor& colour, int size = 16) { return Swatch(QBrush(colour), size); }

// Red stands at both 0 and 1, which closes the colour circle without a visible seam.
QPixmap RainbowSwatch()
{
    QConicalGradient gradient(6, 6, 0);
    gradient.setColorAt(0, QColor(255, 0, 0));
    gradient.setColorAt(0.166, QColor(255, 255, 0));
    gradient.setColorAt(0.333, QColor(0, 255, 0));
    gradient.setColorAt(0.5, QColor(0, 255, 255));
    gradient.setColorAt(0.666, QColor(0, 0, 255));
    gradient.setColorAt(0.833, QColor(255, 0, 255));
    gradient.setColorAt(1, QColor(255, 0, 0));
    return Swatch(QBrush(gradient), 16);
}
} // namespace

ColorComboBox::ColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // qOverload picks the base class's int signals. The slots then emit this class's QColor
    // signals of the same name, which do not trigger these connections again.
    connect(this, qOverload<int>(&QComboBox::activated), this, &ColorComboBox::emitActivatedColor);
    connect(this, qOverload<int>(&QComboBox::highlighted), this, &ColorComboBox::emitHighlightedColor);
}

ColorComboBox::~ColorComboBox() = default;

void ColorComboBox::SetPrompt(IPrompt* prompt) { m_prompt = prompt; }

IPrompt& ColorComboBox::Prompt()
{
    if (m_prompt)
        return *m_prompt;
    if (!m_ownPrompt)
        m_ownPrompt = std::make_unique<CQtPrompt>(this);
    return *m_ownPrompt;
}

// Returns an invalid colour for an index out of range, for "More ..." and for a custom item not
// yet given a colour.
QColor ColorComboBox::colorAt(int index) const
{
    if (index < 0 || index >= count())
        return QColor();
    if (m_colorDialogEnabled && index >= count() - 1)
        return QColor();
    return QColor(itemData(index, Qt::UserRole).toString());
}

QColor ColorComboBox::currentColor() const { return colorAt(currentIndex()); }

// An invalid current colour comes out as (0, 0, 0), the same as black.
QVector3D ColorComboBox::currentColorVector3D() const
{
    const QColor c = currentColor();
    return QVector3D(c.redF(), c.greenF(), c.blueF());
}

bool ColorComboBox::hasColor(QColor c) const
{
    // Leaves out "More ...", whose colour reads as invalid.
    const int end = m_colorDialogEnabled ? count() - 1 : count();
    for (int i = 0; i < end; ++i)
        if (colorAt(i) == c)
            return true;
    return false;
}

QSize ColorComboBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(tr("#RRGGBB")) + 40, metrics.height() + 4);
}

// Puts "More ..." back while the dialog is enabled, because the other methods rely on it being
// last whenever the flag is set. The remembered colour is kept.
void ColorComboBox::clearAllColors()
{
    clear();
    if (m_colorDialogEnabled)
        addItem(tr("More ..."));
}

// An invalid or already listed colour is ignored and leaves the selection alone; otherwise the new
// item goes before "More ..." and becomes current. The item data is "#rrggbb", so alpha is not
// stored.
void ColorComboBox::appendColor(QColor c, QString name)
{
    if (!c.isValid() || hasColor(c))
        return;
    const QString text = name.isEmpty() ? c.name().toUpper() : name;
    const int index = m_colorDialogEnabled ? count() - 1 : count();
    insertItem(index, QIcon(ColourSwatch(c)), text, c.name());
    setCurrentIndex(index);
}

void ColorComboBox::insertColor(QColor c, QString name, int index)
{
    if (!c.isValid() || hasColor(c))
        return;
    // Valid positions are 0 to limit - 1; anything else, including the default -1, appends
    // instead.
    const int limit = m_colorDialogEnabled ? count() - 1 : count();
    if (index < 0 || index >= limit)
    {
        appendColor(c, name);
        return;
    }
    const QString text = name.isEmpty() ? c.name().toUpper() : name;
    insertItem(index, QIcon(ColourSwatch(c, 18)), text, c.name());
    setCurrentIndex(index);
}

// The custom item is recognised by position only, so it has to be added after the colours. A
// colour appended later would take its place and be overwritten by the next custom colour.
void ColorComboBox::AppendCustomItem()
{
    const int index = m_colorDialogEnabled ? count() - 1 : count();
    insertItem(index, QIcon(RainbowSwatch()), tr("Custom..."), CustomItemData);
}

void ColorComboBox::appendPredefinedColors()
{
    appendColor(Qt::black, tr("Black"));
    appendColor(Qt::darkBlue, tr("Dark blue"));
    appendColor(Qt::darkGreen, tr("Dark green"));
    appendColor(Qt::darkCyan, tr("Dark cyan"));
    appendColor(Qt::darkRed, tr("Dark red"));
    appendColor(Qt::darkMagenta, tr("Dark magenta"));
    appendColor(Qt::darkYellow, tr("Dark yellow"));
    appendColor(Qt::darkGray, tr("Dark gray"));
    appendColor(Qt::gray, tr("Gray"));
    appendColor(Qt::blue, tr("Blue"));
    appendColor(Qt::green, tr("Green"));
    appendColor(Qt::cyan, tr("Cyan"));
    appendColor(Qt::red, tr("Red"));
    appendColor(Qt::magenta, tr("Magenta"));
    appendColor(Qt::yellow, tr("Yellow"));
    appendColor(Qt::white, tr("White"));
    AppendCustomItem();
}

void ColorComboBox::appendBackgroundColors()
{
    appendColor(Qt::black, tr("Black"));
    appendColor(Qt::gray, tr("Gray"));
    appendColor(Qt::white, tr("White"));
    AppendCustomItem();
}

int ColorComboBox::CustomItemIndex() const
{
    // With sixteen predefined colours, the custom item and "More ...", count() is 18 and the
    // result is 16. With only "More ..." it is 1 - 2 = -1, and so is 0 - 1 for an empty list.
    const int index = m_colorDialogEnabled ? count() - 2 : count() - 1;
    return index;
}

// Overwrites whatever item stands at the custom position and selects it.
void ColorComboBox::updateOtherColor(QColor color)
{
    int index = CustomItemIndex();
    if (index < 0)
    {
        // No item to take the colour (an empty list, or only "More ..."): make one.
        index = 0;
        // Inserting at 0 moves an existing "More ..." to index 1, so it stays last.
        insertItem(index, QString());
    }
    setItemText(index, tr("Custom(%1)...").arg(color.name()));
    setItemData(index, color.name(), Qt::UserRole);
    setItemIcon(index, QIcon(ColourSwatch(color)));
    setCurrentIndex(index);
}

void ColorComboBox::enableColorDialog(bool enabled)
{
    // Without this return, a second call with true would add another "More ...", and a second call
    // with false would remove a colour.
    if (enabled == m_colorDialogEnabled)
        return;
    if (enabled)
        addItem(tr("More ..."));
    else if (count() > 0)
        removeItem(count() - 1);
    m_colorDialogEnabled = enabled;
}

// Selects the first item with this colour, or puts the colour into the custom item when none
// matches. An invalid colour matches the first item without one, such as an unset custom item or
// "More ..."; if there is none, the selection stays.
void ColorComboBox::setCurrentColor(QColor color)
{
    for (int i = 0; i < count(); ++i)
    {
        if (colorAt(i) == color)
        {
            setCurrentIndex(i);
            m_rememberedColor = color;
            return;
        }
    }
    m_rememberedColor = color;
    if (color.isValid())
        updateOtherColor(color);
}

void ColorComboBox::setCurrentColor(QVector4D color) { setCurrentColor(QVector3D(color.x(), color.y(), color.z())); }

void ColorComboBox::setCurrentColor(QVector3D color)
{
    // Components are expected in 0 to 1 and are truncated, not rounded: 0.5 * 255 = 127.5 becomes
    // 127.
    setCurrentColor(QColor(static_cast<int>(color.x() * 255), static_cast<int>(color.y() * 255),
                           static_cast<int>(color.z() * 255), 255));
}

void ColorComboBox::emitActivatedColor(int index)
{
    // Tests only for the last position, so without "More ..." the last item, whatever it is, opens
    // the chooser.
    if (index == count() - 1)
    {
        std::optional<PromptColor> start;
        if (m_rememberedColor.isValid())
            start = PromptColor{m_rememberedColor.red(), m_rememberedColor.green(), m_rememberedColor.blue(),
                                m_rememberedColor.alpha()};
        const std::optional<PromptColor> chosen = Prompt().GetColor(start, tr("Custom Color").toStdString());
        if (chosen)
        {
            updateOtherColor(QColor(chosen->red, chosen->green, chosen->blue, chosen->alpha));
            // updateOtherColor has just selected the custom item, so reading it back gives the
            // colour exactly as stored, without alpha.
            m_rememberedColor = QColor(itemData(currentIndex(), Qt::UserRole).toString());
        }
        else
        {
            // On cancel the combo box already stands on the activated item, so the previous colour
            // is selected again. The signal below is still emitted, with that colour.
            setCurrentColor(m_rememberedColor);
        }
    }
    else
    {
        m_rememberedColor = QColor(itemData(index, Qt::UserRole).toString());
    }
    emit activated(m_rememberedColor);
}

void ColorComboBox::emitHighlightedColor(int index)
{
    // "More ..." carries no colour, so moving over it sends nothing; an unset custom item does
    // send an invalid colour.
    if (m_colorDialogEnabled && index == count() - 1)
        return;
    emit highlighted(colorAt(index));
}
