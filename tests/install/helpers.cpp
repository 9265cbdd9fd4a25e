/*
 * Product trees move between memory and disk as maps from path to bytes and mode, so a test can
 * compare an installed tree with its source by ==. The installer and outside tools run as child
 * processes whose exit code and output come back in an Outcome. Permission tests prepare a
 * directory with LetInstallerWrite or LetInstallerOnlyRead, run the installer as another user, and
 * call RestoreOwnership so that the test can delete what is left. Unless the tests run as root, no
 * user is switched and the directory modes alone decide.
 */
#include "helpers.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <list>
#include <random>

namespace orv::install::test {

namespace fs = std::filesystem;

namespace {
constexpr uid_t kNobody = 65534;
bool IsRoot() { return ::geteuid() == 0; }
}  // namespace

// The static list keeps the QTemporaryDir objects alive until the program ends, when their
// destructors delete the directories; a local object would delete its directory on return.
// QTemporaryDir creates with mode 0700, hence the chmod.
std::string OpenTempDir() {
  static std::list<QTemporaryDir> dirs;
  dirs.emplace_back(QStringLiteral("/tmp/orvan-install-test-XXXXXX"));
  const std::string path = dirs.back().path().toStdString();
  ::chmod(path.c_str(), 0755);
  return path;
}

// Parents that the tree does not list are made too and keep the default mode. The map sorts "res"
// before "res/tools", so the backward walk reaches a child before its parent loses write or search
// permission.
void WriteTree(const std::string& root, const Tree& tree) {
  fs::create_directories(root);
  for (const auto& [rel, file] : tree) {
    const std::string path = root + "/" + rel;
    fs::create_directories(fs::path(path).parent_path());
    if (file.dir) {
      fs::create_directories(path);
    } else {
      std::ofstream(path, std::ios::binary | std::ios::trunc)
          .write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    }
  }
  // Modes last, deepest first, so read-only directories still took their files.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) ::chmod((root + "/" + it->first).c_str(), it->second.mode);
}

// An iterator error ends the walk without throwing, so a missing root reads as an empty tree.
Tree ReadTree(const std::string& root) {
  Tree tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), root).string();
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    FileSpec file;
    // Keeps the permission, set-id and sticky bits; the file type goes into dir instead.
    file.mode = st.st_mode & 07777;
    file.dir = S_ISDIR(st.st_mode);
    if (S_ISLNK(st.st_mode)) {
      // A link is what it names, not followed.
      file.bytes = "-> " + fs::read_symlink(it->path(), ec).string();
    } else if (!file.dir) {
      std::ifstream in(it->path(), std::ios::binary);
      file.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    tree[rel] = file;
  }
  return tree;
}

std::string Bytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

Tree WithoutManifest(Tree tree) {
  tree.erase("manifest.sha256");
  return tree;
}

Tree WithDesktopFiles(Tree tree) {
  tree["desktop"] = {"", 0755, true};
  for (const char* file : {"orvanta.desktop", "orvanta.directory", "orvanta.menu", "orvanta.xml"}) {
    std::ifstream in(ORVAN_SOURCE_DIR "/resources/desktop/" + std::string(file), std::ios::binary);
    tree["desktop/" + std::string(file)] = {std::string(std::istreambuf_iterator<char>(in), {}), 0644};
  }
  return tree;
}

// The sizes sit around the piece limit: exactly one piece, one piece and a byte, three pieces and
// 123 bytes. The modes differ between entries so that a mode lost in copying shows in the
// comparison.
Tree SmallProduct() {
  return {
      {"orvan", {Bytes(3 * kPieceSize + 123, 1), 0755}},
      {"install", {Bytes(5000, 2), 0755}},
      {"orvan.png", {Bytes(300, 3), 0644}},
      {"object.dat", {Bytes(kPieceSize, 4), 0644}},
      {"res", {"", 0755, true}},
      {"res/logo.bmp", {Bytes(kPieceSize + 1, 5), 0644}},
      {"res/tools", {"", 0750, true}},
      {"res/tools/helper", {Bytes(77, 6), 0700}},
      {"empty", {"", 0755, true}},
      {"readonly.txt", {"read me\n", 0444}},
  };
}

void RecordingObserver::Status(const std::string& text) {
  statuses.push_back(text);
  if (onStatus) onStatus(text);
}

void RecordingObserver::Progress(std::uint64_t c, std::uint64_t t) {
  copied.push_back(c);
  total = t;
}

WriteFn FillsUpAfter(std::uint64_t limit) {
  // Shared, because copies of the returned function must count against the same limit.
  auto written = std::make_shared<std::uint64_t>(0);
  return [written, limit](int fd, const void* data, std::size_t size) -> ssize_t {
    if (*written >= limit) {
      errno = ENOSPC;
      return -1;
    }
    // The write that crosses the limit is cut short, as on a filling disk: with limit 100 and
    // writes of 64, the first takes 64, the second 36, and the third fails.
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, limit - *written));
    ssize_t done = ::write(fd, data, n);
    if (done > 0) *written += static_cast<std::uint64_t>(done);
    return done;
  };
}

// A copy of the installer that another user can run: the build tree may
// lie in a folder only its owner can enter (mktemp -d makes them so).
QString OtherUsersInstaller() {
  // Built on first use and deleted at exit. The process id in the name keeps test programs running
  // side by side apart.
  struct Copy {
    std::string dir = (fs::temp_directory_path() / ("orvan-installer-" + std::to_string(::getpid()))).string();
    std::string file = dir + "/orvan_installer";
    Copy() {
      const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
      fs::create_directories(dir);
      fs::permissions(dir, open);
      fs::copy_file(ORVAN_INSTALLER_BINARY, file, fs::copy_options::overwrite_existing);
      fs::permissions(file, open);
    }
    ~Copy() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  };
  static const Copy copy;
  return QString::fromStdString(copy.file);
}

Outcome RunInstaller(const QStringList& args, const QProcessEnvironment& env, bool asOtherUser, int timeoutMs) {
  QProcess p;
  p.setProcessEnvironment(env);
  if (asOtherUser && IsRoot()) {
    p.setChildProcessModifier([] {
      // Groups go first and the user last, since after setuid the process may no longer change its
      // groups. If a step fails, the child ends with 126 rather than run the installer as root.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    });
  }
  p.start(asOtherUser && IsRoot() ? OtherUsersInstaller() : QStringLiteral(ORVAN_INSTALLER_BINARY), args);
  Outcome r;
  // Also false when the program could not be started; status then stays -1.
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished(5000);
  } else {
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

void LetInstallerWrite(const std::string& dir) {
  if (IsRoot()) {
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
  } else {
    ::chmod(dir.c_str(), 0755);
  }
}

// Root takes the directory back because an owner could restore its own write permission.
void LetInstallerOnlyRead(const std::string& dir) {
  if (IsRoot()) {
    ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
  }
  ::chmod(dir.c_str(), 0555);
}

void RestoreOwnership(const std::string& root) {
  std::error_code ec;
  ::chown(root.c_str(), ::geteuid(), ::getegid());
  ::chmod(root.c_str(), 0755);
  // Each directory is opened to the test in the loop body, before the increment descends into it.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    ::lchown(it->path().c_str(), ::geteuid(), ::getegid());
    if (it->is_directory()) ::chmod(it->path().c_str(), 0755);
  }
}

Outcome RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  Outcome r;
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    ADD_FAILURE() << program.toStdString() << " is not installed (scripts/bootstrap.sh installs it)";
    return r;
  }
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(path, args);
  if (p.waitForFinished(60000)) r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  else p.kill();
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

}  // namespace orv::install::test
