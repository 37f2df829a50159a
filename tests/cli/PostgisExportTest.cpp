// The export into a PostGIS database: a throwaway PostgreSQL cluster with PostGIS is made in
// a temporary folder, started on a socket of its own, written to by travik-cli, read back
// by GDAL's ogrinfo and stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

// A word for the shell, whatever it holds.
std::string Q(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Debian's PostgreSQL programs (postgresql) and the PostGIS extension (postgis) of one
// version; empty when either is missing.
std::string PostgresBin() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        const fs::path ext = fs::path("/usr/share/postgresql") / e.path().filename() / "extension";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") &&
            fs::exists(ext / "postgis.control"))
            return bin.string();
    }
    return {};
}

class Cluster {
public:
    explicit Cluster(const std::string& bin) : bin_(bin) {
        // PostgreSQL refuses to run as root: the cluster is then the postgres user's.
        if (::geteuid() == 0) as_ = "runuser -u postgres -- ";
        dir_ = root_.path / "cluster";
        fs::create_directories(dir_);
        if (!as_.empty()) Shell("chown postgres " + Q(dir_.string()));
        port_ = 20000 + static_cast<int>(::getpid() % 20000);
        const std::string data = Q((dir_ / "data").string());
        ok_ = Shell(as_ + Q(bin_ + "/initdb") + " -D " + data +
                    " -A trust -U travik -E UTF8 --locale=C.UTF-8 --no-sync") &&
              Shell(as_ + Q(bin_ + "/pg_ctl") + " -D " + data + " -l " +
                    Q((dir_ / "log").string()) + " -w -o " +
                    Q("-k " + dir_.string() + " -p " + std::to_string(port_) +
                      " -c listen_addresses= -c fsync=off") +
                    " start");
        started_ = ok_;
        ok_ = ok_ && Psql("postgres", "CREATE DATABASE maps") &&
              Psql("maps", "CREATE EXTENSION postgis");
    }
    ~Cluster() {
        if (started_)
            Shell(as_ + Q(bin_ + "/pg_ctl") + " -D " + Q((dir_ / "data").string()) +
                  " -m immediate -w stop");
    }
    bool Ok() const { return ok_; }
    std::string Log() const { return test::Slurp(dir_ / "log") + last_; }
    // What GDAL opens the database by.
    std::string Connection() const {
        return "PG:host=" + dir_.string() + " port=" + std::to_string(port_) +
               " dbname=maps user=travik";
    }
    bool Psql(const std::string& db, const std::string& sql) {
        return Shell(Q(bin_ + "/psql") + " -X -q -A -t -v ON_ERROR_STOP=1 -h " +
                     Q(dir_.string()) + " -p " + std::to_string(port_) + " -U travik -d " + db +
                     " -c " + Q(sql));
    }
    // The answer psql prints to a query, unaligned, without headers.
    std::string Query(const std::string& sql) {
        Psql("maps", sql);
        return last_;
    }

private:
    bool Shell(const std::string& line) {
        const CliRun r = test::RunShell(line, root_.path);
        last_ = r.out + r.err;
        return r.status == 0;
    }
    test::TempDir root_;
    fs::path dir_;
    std::string bin_, as_, last_;
    int port_ = 0;
    bool ok_ = false, started_ = false;
};

// The feature count ogrinfo reads from the layer of the database.
int FeatureCount(const std::string& connection, const std::string& layer,
                 const fs::path& scratch) {
    const CliRun r = test::RunShell(std::string(TRAVIK_OGRINFO) + " -ro -so " + Q(connection) +
                                        " " + Q(layer),
                                    scratch);
    std::smatch m;
    if (r.status != 0 || !std::regex_search(r.out, m, std::regex("Feature Count: ([0-9]+)")))
        return -1;
    return std::stoi(m[1]);
}

TEST(PostgisExport, TheFourLayersGoIntoTheDatabaseAndReadBackWhole) {
    const std::string bin = PostgresBin();
    if (bin.empty())
        GTEST_SKIP() << "PostgreSQL or PostGIS is not installed (Debian's postgresql and "
                        "postgis packages)";
    Cluster cluster(bin);
    ASSERT_TRUE(cluster.Ok()) << cluster.Log();
    test::TempDir scratch;
    const std::string cli = Q(std::string(TRAVIK_DATA_DIR) + "/../travik-cli");
    const std::string demo = Q(std::string(TRAVIK_DATA_DIR) + "/demo/demo.bim");

    // The counts of the same map written to a GeoPackage are the ones the database must hold.
    CliRun file = test::RunShell(cli + " export " + demo + " --out " +
                                     Q((scratch.path / "demo.gpkg").string()),
                                 scratch.path);
    ASSERT_EQ(file.status, 0) << file.err;
    int counts[4] = {};
    const char* layers[] = {"points", "lines", "areas", "names"};
    for (int i = 0; i < 4; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(file.out, m, std::regex(std::string(layers[i]) + ": ([0-9]+)")));
        counts[i] = std::stoi(m[1]);
        EXPECT_GT(counts[i], 0) << layers[i];
    }

    // Twice: the second export replaces the tables instead of adding to them.
    for (int run = 0; run < 2; ++run) {
        const CliRun r = test::RunShell(cli + " export " + demo + " --out " + Q(cluster.Connection()),
                                        scratch.path);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("формат: PostgreSQL"), std::string::npos) << r.out;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(r.out.find(std::string("demo_") + layers[i] + "\n"), std::string::npos) << r.out;
            EXPECT_EQ(FeatureCount(cluster.Connection(), std::string("demo_") + layers[i], scratch.path),
                      counts[i])
                << layers[i] << " run " << run;
        }
    }
    // The system and the Russian texts as written.
    const CliRun info = test::RunShell(std::string(TRAVIK_OGRINFO) + " -ro -al -q " +
                                           Q(cluster.Connection()) + " demo_names",
                                       scratch.path);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("text (String) = ур. Сухой Бор"), std::string::npos) << info.out;
    const CliRun srs = test::RunShell(std::string(TRAVIK_OGRINFO) + " -ro -so " +
                                          Q(cluster.Connection()) + " demo_areas",
                                      scratch.path);
    EXPECT_NE(srs.out.find("Pulkovo 1942 / Gauss-Kruger zone 7"), std::string::npos) << srs.out;

    // A schema of its own, named with a quote: a name, not SQL.
    const std::string schema = "карта \"7\"; DROP TABLE demo_points; --";
    const CliRun s = test::RunShell(cli + " export " + demo + " --out " + Q(cluster.Connection()) +
                                        " --schema " + Q(schema) + " --layer-prefix ''",
                                    scratch.path);
    ASSERT_EQ(s.status, 0) << s.out << s.err;
    EXPECT_EQ(FeatureCount(cluster.Connection(), "demo_points", scratch.path), counts[0]);
    // The tables went into the schema of that very name, and the table the name seems to
    // drop is there.
    EXPECT_EQ(cluster.Query("SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema + "'"),
              "4\n");
    EXPECT_EQ(cluster.Query("SELECT count(*) FROM pg_tables WHERE tablename = 'demo_points'"),
              "1\n");
}

}  // namespace
}  // namespace travik
