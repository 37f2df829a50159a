// Raster sheets: JPEG through libjpeg into the QImage's own bits, the rest through Qt.
#include "platform/qt/RasterPicture.h"

#include <QImageReader>
#include <QPainter>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Error.h"
#include "platform/Jpeg.h"

namespace travik {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw TravikError(path + ": " + reason);
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

QImage LoadJpeg(const std::string& path, RasterReadReport* report) {
    QImage image;
    const JpegInfo read = DecodeJpeg(path, PixelLayout::Rgb32, [&](const JpegInfo& info) {
        image = QImage(info.width, info.height, QImage::Format_RGB32);
        if (image.isNull())
            Fail(path, "недостаточно памяти для изображения " + SizeText(info.width, info.height));
        return JpegTarget{image.bits(), static_cast<std::size_t>(image.bytesPerLine())};
    });
    if (report) *report = {read.rowsRead, read.height};
    return image;
}

std::string ReaderReason(const QImageReader& reader) {
    switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            return "файл не найден";
        case QImageReader::DeviceError:
            return "ошибка чтения файла";
        case QImageReader::UnsupportedFormatError:
            return "это не изображение известного формата";
        case QImageReader::InvalidDataError:
            return "файл изображения повреждён (" + reader.errorString().toStdString() + ")";
        default:
            return reader.errorString().toStdString();
    }
}

QImage LoadWithQt(const std::string& path) {
    // Qt refuses pictures above 256 MB by default, which a scanned sheet easily exceeds
    // (10 000 x 7 000 pixels are 280 MB in 32 bits). Raise the limit, never lower it.
    constexpr int kLimitMb = 8192;
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);

    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (!reader.read(&image)) Fail(path, ReaderReason(reader));
    if (image.format() == QImage::Format_RGB32) return image;
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        if (flat.isNull())
            Fail(path,
                 "недостаточно памяти для изображения " + SizeText(image.width(), image.height()));
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        return flat;
    }
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        Fail(path,
             "недостаточно памяти для изображения " + SizeText(image.width(), image.height()));
    return converted;
}

}  // namespace

QImage LoadRasterPicture(const std::string& path, RasterReadReport* report) {
    // Decide by contents: a JPEG saved as ".bmp" (or the other way round) still loads.
    char head[3] = {};
    std::size_t got = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    } else {
        Fail(path, std::string("не удается открыть файл (") + std::strerror(errno) + ")");
    }
    if (LooksLikeJpeg(std::string_view(head, got))) return LoadJpeg(path, report);
    QImage image = LoadWithQt(path);
    if (report) *report = {image.height(), image.height()};
    return image;
}

QString RasterPictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    // libjpeg reads JPEG whether or not Qt's plug-in is installed.
    for (const char* jpeg : {"*.jpg", "*.jpeg", "*.jpe"})
        if (!patterns.contains(QLatin1String(jpeg))) patterns << QLatin1String(jpeg);
    patterns.removeDuplicates();
    return QStringLiteral("Все рисунки (%1);;Точечные рисунки (*.bmp);;JPEG (*.jpg *.jpeg *.jpe)")
        .arg(patterns.join(' '));
}

}  // namespace travik
