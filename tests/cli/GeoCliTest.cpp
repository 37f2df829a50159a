// The coordinate, sheet and world file commands of travik-cli, run as a user runs them.
#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "geodesy/Nomenclature.h"
#include "geodesy/RasterTransform.h"
#include "geodesy/SheetOrientation.h"
#include "geodesy/Trapezium.h"
#include "geodesy/WorldFile.h"
#include "model/OrientationFile.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

// A status of -1 is no exit code a program can return, so a run that could not be started, or was
// ended by a signal, fails whatever status a test expects.
struct CliRun {
    int status = -1;
    std::string out;
};

// The executable is looked for in the folder above the data folder. The path comes back unquoted,
// since the file system calls need it so; RunCli puts the quotes on.
std::string CliPath() { return (fs::path(TRAVIK_DATA_DIR) / ".." / "travik-cli").string(); }

// Runs the executable with `args` (already quoted for the shell), stdout captured,
// stderr folded into it when `withErr`.
// The shortest text that reads back to the same double.
std::string JsonNumber(double v) {
    char buf[64];
    // to_chars takes no account of the locale, so the decimal sign is a point, as the commands
    // read it. It writes no terminating zero, hence the length taken from res.ptr; the longest
    // shortest form of a double, about 24 characters, fits in the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The one JSON object a command printed; empty when it is none.
QJsonObject JsonOf(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. The parser also refuses text after the object, so a stray message folded
    // in from stderr fails here.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.object();
}

// A FIFO in place of a file, with no writer: a reader that waits on it is let go after
// 20 s (an end of file), so a command that waits fails by its message, not by hanging.
class UnwrittenFifo {
public:
    // The thread works through `this`, so the object must stay where it is until its destructor
    // has joined the thread. The 20 seconds count from construction, not from the moment a command
    // opens the FIFO.
    explicit UnwrittenFifo(const std::string& path) : path_(path) {
        ::mkfifo(path.c_str(), 0644);
        releaser_ = std::thread([this] {
            // The wait is cut into steps of 100 ms, 200 of them making the 20 s, so that a test
            // that ends early is held up by about one step and not by the whole wait.
            for (int i = 0; i < 200 && !done_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // For about 5 s more the FIFO is opened for writing and closed at once, which frees a
            // reader blocked in open and gives it the end of file. It is repeated because a reader
            // may arrive, or open the FIFO again, between two attempts.
            for (int i = 0; i < 50 && !done_; ++i) {
                // Without O_NONBLOCK this open would itself wait for a reader, and the join in the
                // destructor with it. With it, open fails at once when nobody is reading.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~UnwrittenFifo() {
        // Set before the join: otherwise the destructor would sit through the rest of both loops,
        // up to 25 s. The join cannot be left out, as destroying a joinable thread ends the
        // program.
        done_ = true;
        releaser_.join();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    // Written by the test's thread and read by the releasing one, hence atomic.
    std::atomic<bool> done_{false};
    std::thread releaser_;
};

// Goes through the shell, so quoting in `args` is the caller's task. With `withErr` false stderr
// is thrown away, and what is found in `out` is then known to have come from stdout.
CliRun RunCli(const std::string& args, bool withErr = false) {
    CliRun r;
    const std::string cmd = "'" + CliPath() + "' " + args + (withErr ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // The output is read to its end before pclose: closing the pipe earlier would break the
    // command's writing, and waiting for it with a full pipe would never end.
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    // pclose returns a wait status, not the exit code; an exit with 2, for example, must be taken
    // out of it with WEXITSTATUS. A command ended by a signal has no exit code and gets -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// One table for successes and faults. In its rows status 1 goes with a value that is refused, such
// as latitude 90 or sheet 37 of 36, and status 2 with a wrong command line, such as a missing
// argument, an unknown system or 1e999, which no double can hold.
TEST(GeoCli, CommandsAndTheirFaults) {
    // Stops the test here when the program is not built; otherwise each row would fail with the
    // shell's own error and hide the cause.
    ASSERT_TRUE(fs::exists(CliPath())) << CliPath();
    struct Case {
        // Two rows may share the same arguments to look for two fragments of one output. In the
        // row that expects the message on the first letter, the sheet name starts with a Cyrillic
        // letter that looks like the Latin K; retyping it in Latin would undo the case.
        const char* args;
        int status;
        const char* expected;  // a fragment of the output (stdout, or stderr on a fault)
    } cases[] = {
        {"geo2gk --lon0 39 55.75 37.6", 0, "x: 6181724.2"},
        {"geo2gk 41.3 69.25 --lon0 69", 0, "y: 20938.49"},
        {"geo2gk --lon0 69 90 69", 1, "широта 90 вне"},
        {"geo2gk --lon0 69 41", 2, "не хватает аргументов"},
        {"geo2gk --lon0 abc 41 69", 2, "--lon0"},
        {"geo2gk --help", 0, "Использование: travik-cli geo2gk"},
        {"gk2geo 4433921.0 12243793.6", 0, "B: 39 59 60.0\nL: 66  0 0.0\n"},
        {"gk2geo 4433921.0 12243793.6", 0, "B: 39.99999998"},
        {"gk2geo 4433921.0 243793.6", 1, "номер зоны"},
        {"gk2geo 1e999 12243793.6", 2, "должны быть числами"},
        {"gk2geo --help", 0, "Использование: travik-cli gk2geo"},
        {"sheet --system 1942 --scale 1000000 K-42", 0,
         "1  B 40   0  0.0  L 66   0  0.0  X 4433921.0  Y 12 243793.6\n"},
        {"sheet --system 1942 --scale 1000000 K-42", 0, "north 2-3: 48.13\nsouth 1-4: 51.24\n"},
        {"sheet --system 1942 --scale 10000 K-42-144-Г-г-4", 0, "2  B 40   2 30.0  L 71  56 15.0"},
        {"sheet --system 1963 --scale 100000 25-41", 0, "axial meridian: 57\nzone: 10\n"},
        {"sheet --system 1963 --scale 100000 25-41 --json", 0, "\"SheetZone\":10"},
        {"sheet --system 1942 --scale 100000 К-42-1", 1, "Первая буква должна быть латинская"},
        {"sheet --system 1942 --scale 200000 K-42-37", 1,
         "Номер листа должен быть в пределах 1..36."},
        {"sheet --system 1963 --scale 1000000 25-41", 2, "не предусмотрен"},
        {"sheet --system 1950 --scale 100000 K-42-1", 2, "1942 или 1963"},
        {"sheet --system 1942 --scale 100000", 2, "не хватает аргументов"},
        {"sheet --help", 0, "Использование: travik-cli sheet"},
        {"worldfile --help", 0, "Использование: travik-cli worldfile"},
        {"worldfile", 2, "не хватает аргументов"},
    };
    for (const Case& c : cases) {
        // stderr is folded in only where a fault is expected, so the fragment of a successful row
        // has to be on stdout.
        const CliRun r = RunCli(c.args, c.status != 0);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
    }
    // A fault prints its message on stderr only.
    EXPECT_EQ(RunCli("sheet --system 1942 --scale 100000 K-42-145").out, "");
}

TEST(GeoCli, SheetJsonReadsBackTheCorners) {
    const CliRun r = RunCli("sheet --system 1942 --scale 100000 K-42-13 --json");
    ASSERT_EQ(r.status, 0);
    // Corner 2 (north-west) of K-42-13: 43 deg 40', 66 deg.
    const QJsonObject o = JsonOf(r.out);
    // Corners are numbered from 1 and the array from 0, so corner 2 is element 1. Sheets at this
    // scale are 20' high and 30' wide, 12 to a row: number 13 opens the second row, and its north
    // edge is 44 deg less 20', that is 43 deg 40'.
    const QJsonObject corner2 = o["Corners"].toArray()[1].toObject();
    EXPECT_EQ(corner2["Corner"].toInt(), 2) << r.out;
    // 40/60 has no exact binary form, so the latitude gets a tolerance; the longitude is a whole
    // number and is compared exactly.
    EXPECT_NEAR(corner2["B"].toDouble(), 43 + 40 / 60.0, 1e-12) << r.out;
    EXPECT_EQ(corner2["L"].toDouble(), 66) << r.out;
    EXPECT_EQ(o["Nomenclature"].toString(), "K-42-13");
}

TEST(GeoCli, WorldFileBesideTheRaster) {
    // The process number in the name keeps test processes running at the same time out of each
    // other's folders.
    const fs::path dir = fs::temp_directory_path() / ("travik-geocli-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The map itself is never created: its path only gives the folder and the stem by which
    // sheet.orm and sheet.bmp are found.
    const fs::path map = dir / "sheet.bim";
    const fs::path raster = dir / "sheet.bmp";
    // Two bytes are no picture that could be decoded. The file is there for its name, whose .bmp
    // leads to the extension .bpw.
    std::ofstream(raster) << "BM";

    // Not oriented yet: refused, nothing written.
    WriteOrientationFile((dir / "sheet.orm").string(), OrientationRecord{});
    CliRun r = RunCli("worldfile '" + map.string() + "'", true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Ориентирование не выполнено."), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "sheet.bpw"));

    // The two corrections differ, and so do the two stretches and the two means, so a mix-up of
    // axes or coefficients changes the result.
    OrientationRecord rec;
    rec.PixelSize = 1.5;
    rec.MeanU = 400;
    rec.MeanV = -300;
    rec.MeanX = 6100000;
    rec.MeanY = 7400000;
    rec.CorrA = 0.001;
    rec.CorrB = 0.04;
    rec.StretchX = 1.01;
    rec.StretchY = 0.995;
    WriteOrientationFile((dir / "sheet.orm").string(), rec);
    r = RunCli("worldfile '" + map.string() + "'");
    EXPECT_EQ(r.status, 0);
    std::ifstream in(dir / "sheet.bpw");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), WorldFileText(rec));
    double A, D, B, E, C, F;
    // The file lists the coefficients by columns, A D B E C F, so the reading order is not
    // alphabetical. The str() call above copies the text without consuming it, and the stream can
    // still be read from its start.
    ASSERT_TRUE(text >> A >> D >> B >> E >> C >> F);
    // The check is made at a pixel far from the origin, where a small error in a coefficient is
    // multiplied by hundreds. Ground X points north and Y east, so the world file's first equation
    // gives g.Y and its second g.X.
    const GroundPoint g = RasterToGround(rec, 799, 599);
    EXPECT_NEAR(A * 799 + B * 599 + C, g.Y, 1e-6);
    EXPECT_NEAR(D * 799 + E * 599 + F, g.X, 1e-6);

    // A JPEG named explicitly gets its own extension.
    r = RunCli("worldfile '" + map.string() + "' --raster '" + (dir / "scan.jpg").string() + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(dir / "scan.jgw"));
    // No orientation file at all.
    r = RunCli("worldfile '" + (dir / "other.bim").string() + "'", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Нет файла"), std::string::npos);
    fs::remove_all(dir);
}

// The world file and its .prj are one georeference: when the .prj cannot be written (a
// folder in its place) neither is, the earlier world file stays, and nothing is named as
// written.
TEST(GeoCli, AWorldFileIsWrittenWithItsPrjOrNotAtAll) {
    const fs::path dir = fs::temp_directory_path() / ("travik-geocli-prj-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path map = dir / "sheet.bim";
    std::ofstream(dir / "sheet.bmp") << "BM";
    OrientationRecord rec;
    rec.PixelSize = 1.5;
    rec.MeanX = 6100000;
    rec.MeanY = 7400000;
    rec.StretchX = 1;
    rec.StretchY = 1;
    WriteOrientationFile((dir / "sheet.orm").string(), rec);
    // A text no world file could hold, so that even a correct new file in its place would be
    // noticed.
    std::ofstream(dir / "sheet.bpw") << "the earlier world file\n";
    // A folder blocks the writing of a file of that name for any user, root included, which file
    // permissions would not do.
    fs::create_directory(dir / "sheet.prj");

    const CliRun r = RunCli("worldfile '" + map.string() + "' --crs EPSG:28407");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out.find("sheet.bpw"), std::string::npos) << r.out;
    std::ifstream in(dir / "sheet.bpw");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "the earlier world file\n");
    EXPECT_TRUE(fs::is_directory(dir / "sheet.prj"));

    // With the folder gone the same command must succeed, which shows that the folder was the
    // reason for the refusal and not the arguments or the orientation.
    fs::remove(dir / "sheet.prj");
    const CliRun ok = RunCli("worldfile '" + map.string() + "' --crs EPSG:28407");
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("sheet.bpw"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("sheet.prj"), std::string::npos) << ok.out;
    EXPECT_TRUE(fs::is_regular_file(dir / "sheet.prj"));
    fs::remove_all(dir);
}

// The same points go to the command as text and to the library as structures, and the files have
// to agree byte for byte. The refusals come last, as they need an orientation already written to
// compare with.
TEST(GeoCli, OrientFromCornersOrPointsAsTheWindowComputesIt) {
    const fs::path dir = fs::temp_directory_path() / ("travik-orient-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Returns the path already quoted, so a call can stand inside the command line being put
    // together.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream((dir / name).string()) << text;
        return "'" + (dir / name).string() + "'";
    };
    // The scan is never created; its name sets where the results go, scan.orm and scan.dor.
    const std::string scan = "'" + (dir / "scan.jpg").string() + "'";
    auto slurp = [&](const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };

    // The four corners of a sheet where a scan at about 1 m a pixel shows them.
    const NomenclatureResult nom = ParseNomenclature1942(10000, "K-42-144-Г-г-4");
    ASSERT_TRUE(nom.Ok);
    const Trapezium t = ComputeTrapezium(nom.Sheet, 10000);
    // These points bring the ground coordinates of the corners; the loop below adds the place of
    // each one on the scan.
    std::vector<ControlPoint> corners = SheetCornerPoints(nom.Sheet);
    std::string lines = "# corners 1 to 4\n";
    for (int i = 0; i < 4; ++i) {
        // Corner 0 is south-west and corner 1 north-west, so u is counted east from the first and
        // v down from the second, both from pixel 200. The divisors 1.02 and 0.98 are metres per
        // pixel and differ, so the scan is stretched unequally along its axes.
        corners[i].u = 200 + (t.Corner[i].Y - t.Corner[0].Y) / 1.02;
        corners[i].v = 200 + (t.Corner[1].X - t.Corner[i].X) / 0.98;
        // Numbers that read back to the same doubles are what makes the comparison of bytes below
        // possible; rounded ones would give a slightly different fit.
        lines += JsonNumber(corners[i].u) + " " + JsonNumber(corners[i].v) + "\n";
    }
    CliRun r = RunCli("orient " + scan + " --points " + write("corners.txt", lines) +
                      " --system 1942 --scale 10000 --sheet K-42-144-Г-г-4", true);
    ASSERT_EQ(r.status, 0) << r.out;
    const OrientationOutcome window = ComputeOrientation(corners);
    ASSERT_TRUE(window.Ok);
    // The flag tells whether the first approximation is accepted, as in the loop further down. The
    // command is run here with neither --first nor --second, and its file must match the one
    // accepted with false.
    const AcceptedOrientation accepted = AcceptOrientation(window.Fit, false);
    const Bytes orm = EncodeOrientationRecord(accepted.Record);
    EXPECT_EQ(slurp("scan.orm"), std::string(orm.begin(), orm.end()));
    EXPECT_EQ(ReadResidualsFile((dir / "scan.dor").string()).size(), 4u);
    QJsonObject o = JsonOf(r.out);
    EXPECT_EQ(o["Scale"].toInt(), 10000) << r.out;
    EXPECT_TRUE(o["Suspect"].isNull()) << r.out;
    EXPECT_EQ(o["Points"].toArray().size(), 4) << r.out;

    // Five rectangular points of a similarity, the last clicked 10 pixels off.
    std::string pts;
    const double uv[5][2] = {{100, 100}, {900, 120}, {880, 700}, {120, 690}, {500, 400}};
    for (int i = 0; i < 5; ++i) {
        // Only u of the last point is shifted, 510 for 500, while its ground coordinates still
        // come from 500: an error of 20 m at 2 m a pixel. The other four agree exactly, so the
        // blame must fall on number 5, counted from 1.
        const double u = uv[i][0] + (i == 4 ? 10 : 0), v = uv[i][1];
        pts += JsonNumber(u) + " " + JsonNumber(v) + " " + JsonNumber(6063000 - uv[i][1] * 2) +
               " " + JsonNumber(7499000 + uv[i][0] * 2) + "\n";
    }
    r = RunCli("orient " + scan + " --points " + write("points.txt", pts) + " --scale 10000", true);
    ASSERT_EQ(r.status, 0) << r.out;
    o = JsonOf(r.out);
    EXPECT_EQ(o["Suspect"].toInt(), 5) << r.out;
    EXPECT_EQ(o["SuspectMessage"].toString(), QString("Вероятно, ошибочна точка 5")) << r.out;

    // A similarity with a point on the mean: accepted, and the first approximation written
    // unless the second is asked for; the window offers the same.
    std::string central;
    // The corners of a rectangle and its centre: the mean of u is 2500 / 5 = 500 and that of v
    // 2000 / 5 = 400, which is the fifth point itself.
    const double cuv[5][2] = {{100, 100}, {900, 100}, {900, 700}, {100, 700}, {500, 400}};
    std::vector<ControlPoint> centralPoints;
    for (const auto& p : cuv) {
        ControlPoint c;
        c.u = p[0];
        c.v = p[1];
        c.X = 6063000 - p[1] * 2;
        c.Y = 7499000 + p[0] * 2;
        centralPoints.push_back(c);
        central += JsonNumber(c.u) + " " + JsonNumber(c.v) + " " + JsonNumber(c.X) + " " +
                   JsonNumber(c.Y) + "\n";
    }
    const std::string centralFile = write("central.txt", central);
    const OrientationOutcome similarity = ComputeOrientation(centralPoints);
    ASSERT_TRUE(similarity.Ok) << similarity.Message;
    for (const char* ask : {"", " --first", " --second"}) {
        r = RunCli("orient " + scan + " --points " + centralFile + " --scale 10000" + ask, true);
        ASSERT_EQ(r.status, 0) << ask << r.out;
        // No option and --first must give the same result; only --second changes it.
        const bool first = std::string(ask) != " --second";
        const QJsonObject c = JsonOf(r.out);
        EXPECT_EQ(c["Approximation"].toInt(), first ? 1 : 2) << ask << r.out;
        EXPECT_TRUE(c["Rms1"].isDouble()) << r.out;
        EXPECT_TRUE(c["Rms2"].isDouble()) << r.out;
        // Each pass overwrites the same scan.orm, so it is compared inside the loop, before the
        // next run replaces it.
        const Bytes want = EncodeOrientationRecord(AcceptOrientation(similarity.Fit, first).Record);
        EXPECT_EQ(slurp("scan.orm"), std::string(want.begin(), want.end())) << ask;
    }
    r = RunCli("orient " + scan + " --points " + centralFile + " --first --second", true);
    EXPECT_EQ(r.status, 2) << r.out;

    // Refusals: the window's message or the file's fault, status 1 (2 for the command line),
    // and the orientation written before stays as it was.
    const std::string before = slurp("scan.orm");
    const UnwrittenFifo fifo((dir / "points.fifo").string());
    // The point files are written while the table is being built, so all of them exist before the
    // first command runs. Their names differ for that reason: a shared name would leave only the
    // last text.
    struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"--points '" + (dir / "missing.txt").string() + "'", 1, "не удалось открыть"},
        {"--points '" + fifo.path() + "'", 1, "это не обычный файл"},
        {"--points " + write("word.txt", "1 2 3 x\n"), 1, "'x' не число"},
        {"--points " + write("empty.txt", "# nothing\n"), 1, "Не указаны ориентирные точки."},
        {"--points " + write("mixed.txt", "1 1 6063000 7499000\n5 9 55.5 37.5\n"), 1,
         "и прямоугольными, и географическими"},
        {"--points " + write("three.txt", "1 1 6063000\n"), 1, "нужны четыре числа"},
        {"--points " + write("c3.txt", "1 1\n2 2\n3 3\n") +
             " --system 1942 --scale 10000 --sheet K-42-144-Г-г-4",
         1, "нужны 4 угла"},
        {"--points " + write("c4.txt", "1 1\n2 2\n3 3\n4 4\n") + " --sheet K-42-144", 2,
         "--sheet требует"},
        {"--points " + write("c5.txt", "1 1\n2 2\n3 3\n4 4\n") +
             " --system 1942 --scale 100000 --sheet K-42-145",
         1, "Номер листа"},
    };
    for (const Case& c : cases) {
        const CliRun rc = RunCli("orient " + scan + " " + c.args, true);
        EXPECT_EQ(rc.status, c.status) << c.args << "\n" << rc.out;
        EXPECT_NE(rc.out.find(c.message), std::string::npos) << c.args << "\n" << rc.out;
        EXPECT_EQ(slurp("scan.orm"), before) << c.args;
    }
    fs::remove_all(dir);
}

TEST(GeoCli, TraceFollowsALineOnAScan) {
    const fs::path dir = fs::temp_directory_path() / ("travik-trace-" + std::to_string(getpid()));
    fs::create_directories(dir);
    QImage scan(300, 200, QImage::Format_RGB32);
    scan.fill(QColor(240, 232, 210));
    // The division is of whole numbers: v stays 100 for u from 20 to 24, becomes 101 at 25 and
    // ends at 100 + 260 / 5 = 152. These are the end points given to the command below.
    for (int u = 20; u <= 280; ++u) scan.setPixelColor(u, 100 + (u - 20) / 5, QColor(20, 60, 160));
    const std::string path = (dir / "scan.png").string();
    // PNG loses nothing, so the line keeps the exact colours drawn here.
    ASSERT_TRUE(scan.save(QString::fromStdString(path)));
    const std::string q = "'" + path + "'";

    CliRun r = RunCli("trace " + q + " --from 20,100 --to 280,152");
    ASSERT_EQ(r.status, 0) << r.out;
    QJsonObject o = JsonOf(r.out);
    EXPECT_TRUE(o["Found"].toBool()) << r.out;
    const QJsonArray traced = o["Path"].toArray();
    // ASSERT, because first() and last() below may not be called on an empty array.
    ASSERT_GE(traced.size(), 2) << r.out;
    EXPECT_EQ(traced.first().toArray(), (QJsonArray{20, 100})) << r.out;
    EXPECT_EQ(traced.last().toArray(), (QJsonArray{280, 152})) << r.out;
    // The target lies on blank paper away from the line. The answer is then the straight segment
    // between the two given points, with Found false, and the whole text is compared, line end
    // included.
    r = RunCli("trace " + q + " --from 20,100 --to 150,20");
    EXPECT_EQ(r.out, "{\"Found\":false,\"Path\":[[20,100],[150,20]]}\n");

    const UnwrittenFifo fifo((dir / "scan.fifo").string());
    // Column 400 is outside a raster 300 wide, which shows only once the picture is open, hence
    // status 1; a fractional point or a missing --to is wrong in the command line itself, hence 2.
    const struct {
        std::string args;
        int status;
        const char* fragment;
    } faults[] = {
        {"'" + fifo.path() + "' --from 1,1 --to 2,2", 1, "это не обычный файл"},
        {q + " --from 20,100 --to 400,10", 1, "вне растра"},
        {"'" + (dir / "none.png").string() + "' --from 1,1 --to 2,2", 1, "none.png"},
        {q + " --from 20.5,100 --to 30,30", 2, "целые точки растра"},
        {q + " --from 20,100", 2, "не указан параметр --to"},
    };
    for (const auto& f : faults) {
        const CliRun fr = RunCli("trace " + f.args, true);
        EXPECT_EQ(fr.status, f.status) << f.args << "\n" << fr.out;
        EXPECT_NE(fr.out.find(f.fragment), std::string::npos) << f.args << "\n" << fr.out;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace travik
