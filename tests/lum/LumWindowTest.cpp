/*
 * Checks the window helpers of lum/LumWindow.h and lum/Lumbase.h: posted key events, popup menus,
 * control sizing, form placement, the desktop and taskbar flags, dropped file names, the modal
 * folder dialog, process lookup by name and registration through a library's entry points. The key
 * tests post events and then drain the queue with processEvents, and the recorder sees nothing
 * before that call. The folder tests arm a polling timer before the blocking dialog call, so the
 * timer answers the dialog from inside its own event loop. The registration tests pin a probe
 * library with dlopen, so its call counters survive the loads and frees made by the code under
 * test.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "KeyRecorder.h"
#include "QtPrinters.h"
#include "lum/LumWindow.h"
#include "lum/Lumbase.h"

namespace {

using lumtest::KeyRecorder;
using lumtest::KeyStroke;

// Short names for the event types in the expected stroke tables below.
constexpr auto Press = QEvent::KeyPress;
constexpr auto Release = QEvent::KeyRelease;

// A combo gives the modifier's press, the key's press, the key's release and then the modifier's
// release. The final release is expected with NoModifier, since the modifier itself is no longer
// held.
TEST(PostedKeys, ComboReachesTheWindowInOrderWithTheModifierHeld) {
    KeyRecorder window;
    EXPECT_TRUE(lum::VKeyCombo(&window, lum::vk::Control, 'C'));
    // The keys are posted, not sent, so nothing reaches the recorder until the queue is processed
    // here.
    QCoreApplication::processEvents();
    const std::vector<KeyStroke> expected{
        {Press, Qt::Key_Control, Qt::ControlModifier, ""},
        {Press, Qt::Key_C, Qt::ControlModifier, ""},
        {Release, Qt::Key_C, Qt::ControlModifier, ""},
        {Release, Qt::Key_Control, Qt::NoModifier, ""},
    };
    EXPECT_EQ(window.Strokes, expected);
}

// Press gives a press and release pair, while Down gives only a press. The text follows Shift
// (lower-case a, capital B), Return types a carriage return, and 0x61 arrives as Key_1 with the
// keypad modifier.
TEST(PostedKeys, PressAndDownTypeTheirKeysText) {
    KeyRecorder window;
    EXPECT_TRUE(lum::VKeyPress(&window, 'A'));
    EXPECT_TRUE(lum::VKeyCombo(&window, lum::vk::Shift, 'B'));
    EXPECT_TRUE(lum::VKeyDown(&window, lum::vk::Return));
    EXPECT_TRUE(lum::VKeyDown(&window, 0x61));  // keypad 1
    QCoreApplication::processEvents();
    const std::vector<KeyStroke> expected{
        {Press, Qt::Key_A, Qt::NoModifier, "a"},       {Release, Qt::Key_A, Qt::NoModifier, "a"},
        {Press, Qt::Key_Shift, Qt::ShiftModifier, ""}, {Press, Qt::Key_B, Qt::ShiftModifier, "B"},
        {Release, Qt::Key_B, Qt::ShiftModifier, "B"},  {Release, Qt::Key_Shift, Qt::NoModifier, ""},
        {Press, Qt::Key_Return, Qt::NoModifier, "\r"}, {Press, Qt::Key_1, Qt::KeypadModifier, "1"},
    };
    EXPECT_EQ(window.Strokes, expected);
}

// The key goes to the widget passed in, not to the one with keyboard focus; the two strokes are
// the press and release of Z.
TEST(PostedKeys, GoToTheGivenWindowWhateverHasTheFocus) {
    QWidget top;
    auto* focused = new KeyRecorder;
    focused->setParent(&top);
    auto* target = new KeyRecorder;
    target->setParent(&top);
    top.show();
    focused->setFocus();
    // Focus only takes effect once the window is active, so the test waits for that before
    // posting.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    EXPECT_TRUE(lum::VKeyPress(target, 'Z'));
    QCoreApplication::processEvents();
    EXPECT_EQ(target->Strokes.size(), 2u);
    EXPECT_TRUE(focused->Strokes.empty());
}

// A null window makes each of the three functions return false without posting.
TEST(PostedKeys, NoWindowPostsNothing) {
    EXPECT_FALSE(lum::VKeyDown(nullptr, 'A'));
    EXPECT_FALSE(lum::VKeyPress(nullptr, 'A'));
    EXPECT_FALSE(lum::VKeyCombo(nullptr, lum::vk::Control, 'A'));
}

// Without offsets the menu opens at the button's bottom-left corner, (0, 25) for a 25-pixel-high
// button. With 5 and 10 it opens at (10, 30), so the third argument adds to y and the fourth to x.
// With no control it opens at the cursor.
TEST(Menus, PopMenuOpensBelowTheControlOrAtTheCursor) {
    QWidget form;
    form.setGeometry(100, 80, 300, 200);
    auto* button = new QPushButton("菜单", &form);
    button->setGeometry(20, 30, 80, 25);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QMenu menu;
    menu.addAction("一");

    lum::PopMenu(&menu, button, 0, 0);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 25)));
    // Closed after each check so the next PopMenu starts from a hidden menu.
    menu.close();

    lum::PopMenu(&menu, button, 5, 10);
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(10, 30)));
    menu.close();

    QCursor::setPos(230, 170);
    lum::PopMenu(&menu);
    EXPECT_EQ(menu.pos(), QPoint(230, 170));
    menu.close();
}

// Each side is multiplied by the factor and truncated: 10 x 0.55 = 5.5 gives 5, while 3 x 0.999 =
// 2.997 gives 2 and 7 x 0.999 = 6.993 gives 6.
TEST(Sizes, ZoomControlTruncatesTowardZero) {
    const struct {
        int Width, Height;
        float Factor;
        QSize Size;
    } cases[] = {
        {100, 50, 1.5f, {150, 75}}, {10, 10, 0.55f, {5, 5}},  {3, 7, 0.999f, {2, 6}},
        {80, 40, 1.0f, {80, 40}},   {33, 21, 2.0f, {66, 42}},
    };
    for (const auto& c : cases) {
        // A fresh widget for each case, so no size carries over from the one before.
        QWidget control;
        lum::ZoomControl(&control, c.Width, c.Height, c.Factor);
        EXPECT_EQ(control.size(), c.Size) << c.Width << "x" << c.Height << " * " << c.Factor;
    }
}

// The form's top-left corner moves to the cursor, whatever the form's size.
TEST(Positions, SetFormPosAtMousePutsTheCornerAtTheCursor) {
    QWidget form;
    form.setGeometry(10, 10, 100, 60);
    QCursor::setPos(123, 77);
    lum::SetFormPosAtMouse(&form);
    EXPECT_EQ(form.pos(), QPoint(123, 77));
}

// The form moves by the cursor's travel since last, and last becomes the cursor position. From
// (100, 100) to (130, 90) is (+30, -10), which takes the form from (200, 150) to (230, 140). A
// second call with the cursor unmoved changes nothing.
TEST(Positions, SetFormPosAsMouseMoveFollowsTheCursorsTravel) {
    QWidget form;
    form.move(200, 150);
    QPoint last(100, 100);
    QCursor::setPos(130, 90);
    lum::SetFormPosAsMouseMove(&form, last);
    EXPECT_EQ(form.pos(), QPoint(230, 140));
    EXPECT_EQ(last, QPoint(130, 90));
    lum::SetFormPosAsMouseMove(&form, last);  // the cursor has not moved
    EXPECT_EQ(form.pos(), QPoint(230, 140));
}

// A child becomes a top-level window that stays below the others and remains shown, and the call
// returns the parent it had. On a form that is already a window the call returns null.
TEST(DesktopLayer, SetFormOnDeskTopMakesAWindowBelowTheOthersAndReturnsTheOldParent) {
    QWidget parent;
    auto* form = new QWidget(&parent);
    parent.show();
    EXPECT_EQ(lum::SetFormOnDeskTop(form), &parent);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnBottomHint);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lum::SetFormOnDeskTop(form), nullptr);  // a window already
    // Deleting form first also takes it out of parent's children if it still has one, so parent's
    // destructor cannot delete it a second time.
    delete form;
}

// HideAppBar acts on the form registered with SetMainForm. The registration is cleared again
// before mainForm is destroyed, so it never points at a destroyed widget.
TEST(Taskbar, HideAppBarMakesTheMainFormAToolWindowAndKeepsItShown) {
    lum::HideAppBar();  // no main form: nothing to do
    QWidget mainForm;
    mainForm.show();
    lum::SetMainForm(&mainForm);
    lum::HideAppBar();
    lum::SetMainForm(nullptr);
    EXPECT_EQ(mainForm.windowType(), Qt::Tool);
    EXPECT_TRUE(mainForm.isVisible());
}

// Only the first URL counts, and only if it is a local file. Spaces and non-ASCII characters come
// back unchanged in native separators, and a web URL or an empty list gives an empty string.
TEST(DroppedFiles, GetDragFileNameGivesTheFirstLocalFile) {
    const struct {
        QList<QUrl> Urls;
        QString Name;
    } cases[] = {
        {{QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c")}, "/tmp/a b.txt"},
        {{QUrl::fromLocalFile(QStringLiteral("/数据/闹钟.xml"))}, QStringLiteral("/数据/闹钟.xml")},
        {{QUrl("http://127.0.0.1/x")}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setUrls(c.Urls);
        // Only the mime data matters here; the position, action and buttons are arbitrary.
        const QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(lum::GetDragFileName(drop), QDir::toNativeSeparators(c.Name))
            << c.Name.toStdString();
    }
}

// Answers the next file dialog that opens modally, while OpenDirDlg waits in it.
void AnswerNextFolderDialog(std::function<void(QFileDialog*)> answer) {
    // The timer has no parent and removes itself once it finds a dialog; until then it checks
    // every 10 ms. OpenDirDlg blocks inside the dialog's own loop, and only events such as this
    // timer's can run test code there.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        // activeModalWidget is null before the dialog opens, so the earlier ticks do nothing.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // signal here.
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

// A rejected dialog gives a null string; the title passed in becomes the window title, and the
// dialog is application-modal.
TEST(FolderDialog, CancelledGivesTheEmptyText) {
    QString title;
    Qt::WindowModality modality = Qt::NonModal;
    // Armed before OpenDirDlg, which blocks until the callback closes the dialog.
    AnswerNextFolderDialog([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        modality = dialog->windowModality();
        dialog->reject();
    });
    EXPECT_EQ(lum::OpenDirDlg(QStringLiteral("请选择文件夹")), QString());
    EXPECT_EQ(title, QStringLiteral("请选择文件夹"));
    EXPECT_EQ(modality, Qt::ApplicationModal);
}

TEST(FolderDialog, AcceptedGivesTheChosenFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    bool foldersOnly = false;
    AnswerNextFolderDialog([&](QFileDialog* dialog) {
        // Checked inside the callback, while the dialog still exists.
        foldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                      dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->setDirectory(folder.path());
        QMetaObject::invokeMethod(dialog, "accept");  // as the Choose button does
    });
    // The result is the folder set in the callback, in native separators.
    EXPECT_EQ(lum::OpenDirDlg("folder"), QDir::toNativeSeparators(folder.path()));
    EXPECT_TRUE(foldersOnly);
}

// A running copy of sleep under a name no other process has.
class NamedSleeper final {
public:
    // Copies sleep under name into a private temporary folder and runs it for 30 seconds, so its
    // executable name is unique. If the copy fails nothing starts and Id stays 0, which the test
    // asserts against.
    explicit NamedSleeper(const QString& name) {
        const QString program = folder_.filePath(name);
        if (QFile::copy(QStringLiteral("/bin/sleep"), program)) {
            // The copy must be executable for QProcess to start it.
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
            process_.start(program, {QStringLiteral("30")});
            process_.waitForStarted();
        }
    }
    // Kills and waits, so the process has ended before folder_ removes the copy.
    ~NamedSleeper() {
        process_.kill();
        process_.waitForFinished();
    }
    std::uint32_t Id() const { return static_cast<std::uint32_t>(process_.processId()); }

private:
    // Declared before process_, so it is destroyed after it.
    QTemporaryDir folder_;
    QProcess process_;
};

// The match is on the exact executable name. A different letter case, a prefix, an added .exe or
// an empty name each give 0.
TEST(Processes, GetProcessIdFindsTheExecutableByItsExactName) {
    NamedSleeper sleeper(QStringLiteral("lum-probe-Sleeper"));
    ASSERT_NE(sleeper.Id(), 0u);
    const std::pair<QString, std::uint32_t> cases[] = {
        {"lum-probe-Sleeper", sleeper.Id()},
        {"lum-probe-sleeper", 0},  // letter case counts
        {"lum-probe-Sleep", 0},
        {"lum-probe-Sleeper.exe", 0},
        {"", 0},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(lum::GetProcessID(name), id) << name.toStdString();
    }
}

// True when the text appears in /proc/self/maps, which lists the file behind each mapping of this
// process.
bool IsMapped(const QString& library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toLocal8Bit());
}

// Holds a library loaded through the system's loader itself, so that its counters outlive
// the loads and frees of the calls under test.
class HeldLibrary final {
public:
    // RTLD_NOW resolves every symbol at load; a failed load leaves handle_ null.
    explicit HeldLibrary(const char* fileName) : handle_(::dlopen(fileName, RTLD_NOW)) {}
    ~HeldLibrary() {
        if (handle_ != nullptr) {
            ::dlclose(handle_);
        }
    }
    Q_DISABLE_COPY_MOVE(HeldLibrary)

    int Call(const char* function) const {
        // Looks up a function that takes no arguments and returns int, and gives -1 when it is
        // missing.
        const auto entry = reinterpret_cast<int (*)()>(::dlsym(handle_, function));
        return entry != nullptr ? entry() : -1;
    }

private:
    void* handle_;
};

// Each RegComServer call with true runs the register entry once, and each call with false runs the
// unregister entry once, as the probe's counters show.
TEST(ComServerRegistration, CallsTheChosenEntryPointOnce) {
    const HeldLibrary probe(COM_SERVER_PROBE);
    ASSERT_EQ(probe.Call("RegisterCalls"), 0);

    EXPECT_TRUE(lum::RegComServer(COM_SERVER_PROBE, true));
    EXPECT_EQ(probe.Call("RegisterCalls"), 1);
    EXPECT_EQ(probe.Call("UnregisterCalls"), 0);
    EXPECT_TRUE(lum::RegComServer(COM_SERVER_PROBE, false));
    EXPECT_EQ(probe.Call("RegisterCalls"), 1);
    EXPECT_EQ(probe.Call("UnregisterCalls"), 1);
}

// With no holder, the library is not mapped before the call and still is not after it, so
// RegComServer unloads what it loaded.
TEST(ComServerRegistration, FreesTheLibraryAgain) {
    ASSERT_FALSE(IsMapped(COM_SERVER_PROBE));
    EXPECT_TRUE(lum::RegComServer(COM_SERVER_PROBE, true));
    EXPECT_FALSE(IsMapped(COM_SERVER_PROBE));
}

// A library without the entry points gives false in both directions and is not left loaded; a
// missing file or an empty name also gives false.
TEST(ComServerRegistration, FalseWithoutTheEntryPointOrTheLibrary) {
    EXPECT_FALSE(lum::RegComServer(PLAIN_LIBRARY_PROBE, true));
    EXPECT_FALSE(lum::RegComServer(PLAIN_LIBRARY_PROBE, false));
    EXPECT_FALSE(IsMapped(PLAIN_LIBRARY_PROBE));
    EXPECT_FALSE(lum::RegComServer(QDir::temp().filePath("no-such-library.so"), true));
    EXPECT_FALSE(lum::RegComServer("", true));
}

}  // namespace
