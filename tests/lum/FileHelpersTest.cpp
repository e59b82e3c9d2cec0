/*
 * Tests the lum file helpers GetFileList, GetFileSize and LoadFileToBuf against a temporary folder
 * that the FileFolder fixture builds afresh for each test. Load wraps LoadFileToBuf. It passes a
 * pointer to a sentinel so a test can tell whether a new array was handed back, and it takes
 * ownership of any such array. Helper classes switch the thread's file-system ids, bind a Unix
 * socket, or run a load against a deadline, so that refused opens, non-regular files and blocking
 * reads can be reached. List checks compare sets of full paths and also sizes, so a duplicate
 * entry would still fail.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>

#include "QtPrinters.h"
#include "lum/LumWindow.h"

namespace {

// A folder with files, a hidden file, folders (one hidden) and a named pipe (a system entry).
class FileFolder : public ::testing::Test {
protected:
    // The pipe made here is the system entry that the faSysFile cases list and that the
    // non-regular-file test reads. An ASSERT failing in SetUp ends the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        Write("a.txt", "abcd");
        Write("b.txt", "");
        Write("c.log", "xyz");
        Write(".hidden.txt", "h");
        QDir(folder_.path()).mkdir("sub");
        QDir(folder_.path()).mkdir(".hiddendir");
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    }

    // The trailing slash lets Path append a bare name or mask; Path("") is therefore the folder
    // itself with a slash, which GetFileSize is expected to answer with -1.
    QString Folder() const { return folder_.path() + u'/'; }
    QString Path(const QString& name) const { return Folder() + name; }

    // The QFile closes when it leaves scope, so the content is on disk before any test reads it;
    // empty content leaves a zero-length file.
    void Write(const QString& name, const QByteArray& content) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Expected names become full paths, because a mask that names a folder yields full paths in
    // the list.
    QSet<QString> Paths(const QStringList& names) const {
        QSet<QString> paths;
        for (const QString& name : names) {
            paths.insert(Path(name));
        }
        return paths;
    }

private:
    QTemporaryDir folder_;
};

// For example, "*" with faDirectory adds ".", ".." and "sub" but not ".hiddendir", which needs
// faHidden as well; "*.TXT" matching nothing shows the mask is case-sensitive.
TEST_F(FileFolder, GetFileListAppliesTheMaskAndTheAttributeRule) {
    using namespace lum;
    const QStringList files{"a.txt", "b.txt", "c.log"};
    const struct {
        const char* NameMask;
        int Attributes;
        QStringList Names;
    } cases[] = {
        {"*.txt", 0, {"a.txt", "b.txt"}},
        {"*.txt", faHidden, {"a.txt", "b.txt", ".hidden.txt"}},
        {"*", 0, files},
        {"*", faReadOnly | faArchive, files},
        {"*", faDirectory, files + QStringList{".", "..", "sub"}},
        {"*", faDirectory | faHidden,
         files + QStringList{".", "..", "sub", ".hidden.txt", ".hiddendir"}},
        {"*", faSysFile, files + QStringList{"pipe"}},
        {"*", faAnyFile,
         files + QStringList{".", "..", "sub", ".hidden.txt", ".hiddendir", "pipe"}},
        {"?.txt", 0, {"a.txt", "b.txt"}},
        {"*.TXT", 0, {}},
        {"a.txt", 0, {"a.txt"}},
        {"s*", 0, {}},
        {"s*", faDirectory, {"sub"}},
        {"nothing*", faAnyFile, {}},
    };
    for (const auto& c : cases) {
        QStringList list;
        lum::GetFileList(&list, Path(c.NameMask), c.Attributes);
        EXPECT_EQ(QSet<QString>(list.begin(), list.end()), Paths(c.Names))
            << c.NameMask << " attributes " << c.Attributes;
        EXPECT_EQ(list.size(), c.Names.size()) << c.NameMask << " attributes " << c.Attributes;
    }
}

TEST_F(FileFolder, GetFileListAppendsAndAMaskWithoutFolderAddsBareNames) {
    // The list starts non-empty to show that GetFileList appends and does not clear.
    QStringList list{"kept"};
    lum::GetFileList(&list, Path("*.log"), 0);
    EXPECT_EQ(list, QStringList({"kept", Path("c.log")}));

    // A bare mask is resolved against the current folder, so the test moves into the fixture
    // folder and restores the previous one before checking.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder()));
    lum::GetFileList(&list, "*.log", 0);
    QDir::setCurrent(previous);
    EXPECT_EQ(list, QStringList({"kept", Path("c.log"), "c.log"}));
}

TEST(FileList, OnlyStarAndQuestionMarkAreWildcards) {
    QTemporaryDir folder;
    // If brackets formed a character class, "x[1].dat" would also match "x1.dat"; only the literal
    // name is expected.
    for (const QString name : {"x[1].dat", "x1.dat"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList list;
    lum::GetFileList(&list, folder.filePath("x[1].dat"), 0);
    EXPECT_EQ(list, QStringList{folder.filePath("x[1].dat")});
}

TEST_F(FileFolder, GetFileSizeOfTheFirstMatch) {
    // "*.log" matches only c.log, of 3 bytes, and the folder "sub" gives 0 while a missing file
    // gives -1.
    const std::pair<QString, std::int64_t> cases[] = {
        {"missing.txt", -1}, {"b.txt", 0}, {"a.txt", 4}, {"*.log", 3}, {"sub", 0}, {"", -1},
    };
    for (const auto& [name, size] : cases) {
        EXPECT_EQ(lum::GetFileSize(Path(name)), size) << name.toStdString();
    }
}

// The buffer LoadFileToBuf fills, released with delete[] as its callers do.
struct LoadedFile {
    // Read is LoadFileToBuf's return value; Untouched is true when the pointer still names the
    // sentinel, and Buffer is then null.
    int Read;
    std::unique_ptr<char[]> Buffer;
    bool Untouched;
};

// Sentinel only: its address is compared and never handed to unique_ptr.
char untouched;

LoadedFile Load(const QString& fileName, int size) {
    // Starting at the sentinel tells a call that left the pointer alone apart from one that made a
    // new array, even a zero-length one.
    char* buffer = &untouched;
    const int read = lum::LoadFileToBuf(fileName, buffer, size);
    const bool kept = buffer == &untouched;
    return {read, std::unique_ptr<char[]>(kept ? nullptr : buffer), kept};
}

TEST_F(FileFolder, LoadFileToBufReadsUpToTheSizeAsked) {
    const struct {
        const char* Name;
        int Size;
        int Read;
        QByteArray Content;
    } cases[] = {
        {"a.txt", 10, 4, "abcd"}, {"a.txt", -1, 4, "abcd"}, {"a.txt", 2, 2, "ab"},
        {"a.txt", 0, 0, ""},      {"b.txt", -1, 0, ""},
    };
    for (const auto& c : cases) {
        const LoadedFile loaded = Load(Path(c.Name), c.Size);
        EXPECT_EQ(loaded.Read, c.Read) << c.Name << " size " << c.Size;
        ASSERT_FALSE(loaded.Untouched) << c.Name << " size " << c.Size;
        EXPECT_EQ(QByteArray(loaded.Buffer.get(), loaded.Read), c.Content);
    }
}

// A missing file or a folder returns 0 and leaves the pointer alone; a refused open, tested below,
// returns -1 yet makes the array.
TEST_F(FileFolder, LoadFileToBufOfAMissingFileOrAFolderLeavesTheBufferAlone) {
    for (const char* name : {"missing.txt", "sub"}) {
        const LoadedFile loaded = Load(Path(name), 8);
        EXPECT_EQ(loaded.Read, 0) << name;
        EXPECT_TRUE(loaded.Untouched) << name;
    }
}

// Root reads files whatever their permissions; the file-system ids of "nobody" on this
// thread, for the life of the object, let the test see a refused open all the same.
class FileSystemIdsOfNobody final {
public:
    // setfsuid and setfsgid return the previous ids, which are kept so the destructor can restore
    // them, in reverse order.
    FileSystemIdsOfNobody() : user_(::setfsuid(Nobody)), group_(::setfsgid(Nobody)) {}
    ~FileSystemIdsOfNobody() {
        ::setfsgid(group_);
        ::setfsuid(user_);
    }
    FileSystemIdsOfNobody(const FileSystemIdsOfNobody&) = delete;
    FileSystemIdsOfNobody& operator=(const FileSystemIdsOfNobody&) = delete;

private:
    static constexpr unsigned int Nobody = 65534;
    int user_;
    int group_;
};

TEST_F(FileFolder, LoadFileToBufOfAFileThatCannotBeOpenedStillMakesTheArray) {
    Write("locked.txt", "secret");
    // With only the owner's write bit set, nobody may read the file.
    ASSERT_TRUE(QFile::setPermissions(Path("locked.txt"), QFileDevice::WriteOwner));
    // The folder lets others through, so the file is found and only its open is refused.
    ASSERT_TRUE(
        QFile::setPermissions(Folder(), QFile::permissions(Folder()) | QFileDevice::ExeOther));
    // The ids change only after the permissions are set; the next line confirms the open really
    // fails before the load is judged.
    const FileSystemIdsOfNobody nobody;
    ASSERT_FALSE(QFile(Path("locked.txt")).open(QIODevice::ReadOnly));
    const LoadedFile loaded = Load(Path("locked.txt"), 8);
    EXPECT_EQ(loaded.Read, -1);
    EXPECT_FALSE(loaded.Untouched);
}

// A socket bound in the folder for the life of the object.
class BoundSocket final {
public:
    explicit BoundSocket(const QString& path) : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less than sun_path's size keeps at least one zero byte from the zeroed address
        // as the terminator; a name too long leaves bound_ false.
        if (descriptor_ >= 0 && static_cast<size_t>(name.size()) < sizeof(address.sun_path)) {
            std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
            bound_ =
                ::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        }
    }
    // Closing the descriptor leaves the socket file behind; QTemporaryDir removes it with the
    // folder.
    ~BoundSocket() { ::close(descriptor_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool Bound() const { return bound_; }

private:
    int descriptor_;
    bool bound_ = false;
};

// Loads on a thread of its own, so that a load that waits shows as a failure instead of
// hanging the suite: after the deadline a writer opens and closes the pipe to release it.
LoadedFile LoadWithDeadline(const QString& fileName, const QString& pipeToRelease) {
    auto load = std::async(std::launch::async, [fileName] { return Load(fileName, 8); });
    // get() below waits for the load regardless, so a blocked load must be released or the suite
    // would hang.
    if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the load of " << fileName.toStdString() << " waits";
        // A reader blocked opening the pipe is let through once a writer opens it, and the close
        // then gives it end of file.
        const int writer = ::open(QFile::encodeName(pipeToRelease).constData(), O_WRONLY);
        ::close(writer);
    }
    return load.get();
}

TEST_F(FileFolder, OnlyRegularFilesAreReadAnythingElseIsAnErrorNamingIt) {
    const BoundSocket socket(Path("socket"));
    ASSERT_TRUE(socket.Bound());
    for (const QString& name :
         {Path("pipe"), Path("socket"), QString("/dev/null"), QString("/dev/zero")}) {
        try {
            const LoadedFile loaded = LoadWithDeadline(name, Path("pipe"));
            ADD_FAILURE() << "no error for " << name.toStdString() << ", read " << loaded.Read;
        } catch (const Exception& error) {
            // Each special file is expected to throw an Exception whose message holds its path.
            EXPECT_TRUE(error.Message.contains(name)) << error.what();
        }
        // Its size is only looked up, never read.
        EXPECT_EQ(lum::GetFileSize(name), 0) << name.toStdString();
    }
}

TEST_F(FileFolder, LoadFileToBufRefusesTheWholeOfAFileTooLargeForAnIntSize) {
    // Sparse files: their sizes wrap to 4 and to a negative int in 32 bits.
    for (const qint64 size : {(qint64(1) << 32) + 4, qint64(3) << 30}) {
        QFile huge(Path("huge.bin"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(size));
        huge.close();
        try {
            Load(Path("huge.bin"), -1);
            ADD_FAILURE() << "no error for a file of " << size << " bytes";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message.contains(Path("huge.bin"))) << error.what();
        }
        // Asking for only 4 bytes still succeeds, and a sparse file's unwritten bytes read as
        // zeros.
        const LoadedFile start = Load(Path("huge.bin"), 4);
        EXPECT_EQ(start.Read, 4);
        EXPECT_EQ(QByteArray(start.Buffer.get(), 4), QByteArray(4, '\0'));
    }
}

}  // namespace
