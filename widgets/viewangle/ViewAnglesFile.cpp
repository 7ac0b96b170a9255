// The JSON views file: parsing with validation, and writing.
#include "ViewAnglesFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace
{
// Converts views between JSON bytes and table rows. ParseViewAnglesFile settles the status of the
// whole document first and then keeps or counts each element, while BuildViewAnglesFile writes
// rows without those checks. The finite test is made in float too, because 1e39 is finite as a
// double but becomes infinite when narrowed.
bool FiniteAsFloat(double value) { return std::isfinite(value) && std::isfinite(static_cast<float>(value)); }
} // namespace

ViewAnglesFileContent ParseViewAnglesFile(const QByteArray& bytes)
{
    ViewAnglesFileContent content;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The returned content still has its initial status, NotArray.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return content;
    const QJsonArray array = document.array();
    if (array.isEmpty())
    {
        content.status = ViewAnglesFileContent::Status::Empty;
        return content;
    }
    content.status = ViewAnglesFileContent::Status::Ok;
    for (const QJsonValue& value : array)
    {
        // An element that is no object turns into an empty one, so its blank name gets it skipped.
        // A missing shift reads as 0 and is accepted; a missing zoom also reads as 0 and is
        // refused.
        const QJsonObject object = value.toObject();
        ViewAngleData row;
        row.name = object.value(QStringLiteral("name")).toString();
        row.moveX = object.value(QStringLiteral("moveX")).toDouble();
        row.moveY = object.value(QStringLiteral("moveY")).toDouble();
        row.zoom = object.value(QStringLiteral("zoom")).toDouble();
        // Zoom is compared after narrowing: 1e-50 is positive as a double but 0 as a float.
        const bool valid = !row.name.trimmed().isEmpty() && FiniteAsFloat(row.moveX) && FiniteAsFloat(row.moveY) &&
                           FiniteAsFloat(row.zoom) && static_cast<float>(row.zoom) > 0.0f;
        if (valid)
            content.rows.append(row);
        else
            ++content.skipped;
    }
    return content;
}

QByteArray BuildViewAnglesFile(const QList<ViewAngleData>& rows)
{
    QJsonArray array;
    for (const ViewAngleData& row : rows)
    {
        QJsonObject object;
        object.insert(QStringLiteral("name"), row.name);
        object.insert(QStringLiteral("moveX"), row.moveX);
        object.insert(QStringLiteral("moveY"), row.moveY);
        object.insert(QStringLiteral("zoom"), row.zoom);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
