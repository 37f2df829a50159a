// JSON output of the commands, written by Qt's JSON classes: one document a line on stdout.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdio>
#include <string>

#include "platform/Error.h"

namespace travik {

inline QString JsonText(const std::string& s) { return QString::fromStdString(s); }

// The document, compact, and a line end; a stdout that cannot take it is a fault.
inline void PrintJson(const QJsonDocument& doc) {
    QByteArray bytes = doc.toJson(QJsonDocument::Compact);
    bytes += '\n';
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(stdout) != 0)
        throw TravikError("ошибка записи в стандартный вывод");
}
inline void PrintJson(const QJsonObject& o) { PrintJson(QJsonDocument(o)); }

}  // namespace travik
