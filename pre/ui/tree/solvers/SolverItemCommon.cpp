// What the two solver items of the model tree share.
#include "SolverItemCommon.h"

#include <QLocale>

#include <cmath>

CSolverItemFailure CriticalFailure(const QString& text)
{
    return {false, QStringLiteral("错误"), text};
}

QString SolverNumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double ReadSolverNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

namespace
{
template <class T> std::vector<T> ReadList(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<T>>())
    {
        const QList<T> list = value.value<QList<T>>();
        return std::vector<T>(list.begin(), list.end());
    }
    std::vector<T> out;
    if (value.metaType() == QMetaType::fromType<QVariantList>())
        for (const QVariant& element : value.toList())
            out.push_back(element.value<T>());
    return out;
}
} // namespace

std::vector<float> ReadFloatList(const QVariant& value)
{
    return ReadList<float>(value);
}

std::vector<double> ReadDoubleList(const QVariant& value)
{
    return ReadList<double>(value);
}

QList<int> ReadIntList(const QVariant& value)
{
    const std::vector<int> list = ReadList<int>(value);
    return QList<int>(list.begin(), list.end());
}

QString WithTaskSuffix(const QString& fileName, const QString& suffix)
{
    if (fileName.endsWith(suffix, Qt::CaseSensitive))
        return fileName;
    if (fileName.endsWith(suffix, Qt::CaseInsensitive))
        return fileName.left(fileName.size() - suffix.size()) + suffix;
    return fileName + suffix;
}
