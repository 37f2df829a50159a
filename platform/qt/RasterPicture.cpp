// Raster sheets: JPEG through libjpeg into the QImage's own bits, the rest through Qt.
#include "platform/qt/RasterPicture.h"

#include <QImageReader>
#include <QPainter>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <cstring>

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Jpeg.h"
#include "platform/RasterLimits.h"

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
    if (report) *report = {read.rowsRead, read.height, read.warnings, read.warning};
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

// The size a BMP header announces (Windows or OS/2 form), read here because Qt gives no size
// for a BMP it will not read, and it will not read one above 16384 x 16384.
std::optional<QSize> BmpHeaderSize(const std::string& path) {
    unsigned char h[26] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    const std::size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    if (got < sizeof h || h[0] != 'B' || h[1] != 'M') return std::nullopt;
    auto le = [&](int at, int bytes) {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | h[at + i];
        return v;
    };
    const std::uint32_t headerSize = le(14, 4);
    if (headerSize == 12) return QSize(static_cast<int>(le(18, 2)), static_cast<int>(le(20, 2)));
    if (headerSize < 40) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le(18, 4));
    const auto height = static_cast<std::int32_t>(le(22, 4));  // negative: rows top down
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    return QSize(width, height < 0 ? -height : height);
}

// Read by Qt in the file's own form, refused above the limits `tooLarge` sets.
QImage ReadWithQt(const std::string& path, std::string (*tooLarge)(std::int64_t, std::int64_t)) {
    constexpr int kLimitMb = 8192;
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    const QSize announced = BmpHeaderSize(path).value_or(reader.size());
    if (announced.isValid())
        if (const std::string why = tooLarge(announced.width(), announced.height()); !why.empty())
            Fail(path, why);
    QImage image;
    if (!reader.read(&image)) Fail(path, ReaderReason(reader));
    if (const std::string why = tooLarge(image.width(), image.height()); !why.empty()) Fail(path, why);
    return image;
}

QImage LoadWithQt(const std::string& path) {
    // Qt refuses pictures above 256 MB by default, which a scanned sheet easily exceeds
    // (10 000 x 7 000 pixels are 280 MB in 32 bits). Raise the limit, never lower it.
    constexpr int kLimitMb = 8192;
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);

    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    // The size in the header, where the format has one: a damaged or hostile header is
    // refused before the reader allocates for it, and a genuine sheet too large for the
    // program is told as such instead of as a damaged file.
    const QSize announced = BmpHeaderSize(path).value_or(reader.size());
    if (announced.isValid())
        if (const std::string why = PictureTooLarge(announced.width(), announced.height());
            !why.empty())
            Fail(path, why);
    QImage image;
    if (!reader.read(&image)) Fail(path, ReaderReason(reader));
    if (const std::string why = PictureTooLarge(image.width(), image.height()); !why.empty())
        Fail(path, why);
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

static QImage LoadAnyRaster(const std::string& path, RasterReadReport* report) {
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
    if (report) *report = {image.height(), image.height(), 0, {}};
    return image;
}

QImage LoadRasterPicture(const std::string& path, RasterReadReport* report) {
    // Qt's readers and libjpeg would wait on a FIFO until something writes into it.
    RequireRegularFile(path);
    return GuardMemory(path, [&] { return LoadAnyRaster(path, report); });
}

namespace {

bool IsJpeg(const std::string& path) {
    char head[3] = {};
    std::size_t got = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    } else {
        Fail(path, std::string("не удается открыть файл (") + std::strerror(errno) + ")");
    }
    return LooksLikeJpeg(std::string_view(head, got));
}

SheetRaster LoadJpegSheet(const std::string& path, RasterReadReport* report) {
    // A colour file of one scan is kept as bands of its own coefficients, cut as it is read:
    // about the file's bytes. Any other (grey, progressive, damaged) is decoded a few rows
    // at a time.
    if (const JpegInfo info = ReadJpegInfo(path); info.components >= 3) {
        if (const std::string why = SheetTooLarge(info.width, info.height); !why.empty()) Fail(path, why);
        // Each band is reduced for the overview by the thread that wrote it, while the
        // file is still being read.
        constexpr int kLevel = SheetRaster::kMaxStripLevel;
        const auto wide = static_cast<std::size_t>(SheetRaster::LevelSize(info.width, kLevel));
        std::vector<std::uint32_t> overview(wide * static_cast<std::size_t>(SheetRaster::LevelSize(info.height, kLevel)));
        std::atomic<bool> whole{true};
        JpegBands bands = CutJpegIntoBandsAsRead(path, SheetRaster::kJpegBandRows, [&](const JpegBand& band) {
            if (!DecodeJpegBand(band, info.width, PixelLayout::Rgb32,
                                reinterpret_cast<std::uint8_t*>(overview.data() + wide * static_cast<std::size_t>(band.from >> kLevel)),
                                wide * 4, kLevel))
                whole = false;
        });
        if (!whole) overview = {};
        SheetRaster sheet(std::move(bands), std::move(overview));
        if (!sheet.IsNull()) {
            if (report) *report = {info.height, info.height, 0, {}};
            return sheet;
        }
    }
    std::optional<SheetRaster::Builder> builder;
    const JpegInfo read = DecodeJpegRows(
        path, PixelLayout::Rgb32,
        [&](const JpegInfo& info) {
            // A header of a few bytes can announce any size: refuse before allocating.
            if (const std::string why = SheetTooLarge(info.width, info.height); !why.empty()) Fail(path, why);
            builder.emplace(info.width, info.height);
        },
        [&](int y, int n, const std::uint8_t* rows, std::size_t stride) {
            builder->Add(y, n, reinterpret_cast<const std::uint32_t*>(rows), stride / 4);
        });
    if (report) *report = {read.rowsRead, read.height, read.warnings, read.warning};
    return builder->Finish();
}

SheetRaster LoadOtherSheet(const std::string& path, RasterReadReport* report) {
    const QImage image = ReadWithQt(path, SheetTooLarge);
    SheetRaster::Builder builder(image.width(), image.height());
    // A batch of rows at a time in 32 bits, transparent pixels laid over white.
    const int rows = SheetRaster::kStripRows;
    for (int y = 0; y < image.height(); y += rows) {
        const int n = std::min(rows, image.height() - y);
        QImage part = image.copy(0, y, image.width(), n);
        if (part.hasAlphaChannel()) {
            QImage flat(part.size(), QImage::Format_RGB32);
            if (flat.isNull()) throw std::bad_alloc();
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, part);
            painter.end();
            part = std::move(flat);
        } else if (part.format() != QImage::Format_RGB32) {
            part = part.convertToFormat(QImage::Format_RGB32);
        }
        if (part.isNull()) throw std::bad_alloc();
        builder.Add(y, n, reinterpret_cast<const std::uint32_t*>(part.constBits()),
                    static_cast<std::size_t>(part.bytesPerLine()) / 4);
    }
    if (report) *report = {image.height(), image.height(), 0, {}};
    return builder.Finish();
}

}  // namespace

SheetRaster LoadRasterSheet(const std::string& path, RasterReadReport* report) {
    RequireRegularFile(path);
    return GuardMemory(path, [&] { return IsJpeg(path) ? LoadJpegSheet(path, report) : LoadOtherSheet(path, report); });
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
