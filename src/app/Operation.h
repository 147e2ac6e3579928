#pragma once
// The shape of every long operation (save, playlist and schedule export, card write and erase,
// manual copy, read-back): it shows its progress, asks its questions and gives its notices through
// one OperationHost, and learns there whether the user has cancelled. A window and the terminal
// each implement the host; tests script one. The operation itself never opens a window.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class ProgressWindow;

enum class MessageIcon { None, Information, Warning, Question, Critical };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { None, Ok, Yes, No, Cancel };
// How a question or notice shows its text: Attention is the orange of the card notices.
enum class TextTone { Normal, Attention };

struct Prompt {
    enum class Kind {
        Question,    // frmSiNo with yes and no
        Notice,      // frmSiNo with one button
        MessageBox,  // a system message box
        PickFolder,
        PickOpenFile,
    };
    Kind kind = Kind::MessageBox;
    QString title;
    QString text;
    QString okText;                        // Notice: the button's caption
    TextTone tone = TextTone::Normal;      // Notice/Question
    MessageIcon icon = MessageIcon::None;  // MessageBox
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultAnswer = Answer::None;   // MessageBox: default button, None = the toolkit's choice
    QStringList buttonTexts;               // MessageBox: the buttons' captions in the order of `buttons`
                                           // (Yes, No, Cancel); empty = the toolkit's
    QString startFolder;                   // pickers
    QString filter;                        // PickOpenFile, e.g. "Playlists (*.m3u *.txt)"
    // A question's own captions of Yes, No and Cancel (empty yes: yes and no; empty cancel: two answers).
    QString yesText, noText, cancelText;

    static Prompt question(const QString& caption, const QString& text, TextTone tone = TextTone::Normal);
    static Prompt notice(const QString& caption, const QString& text, const QString& okText,
                         TextTone tone = TextTone::Normal);
    static Prompt choice(const QString& caption, const QString& text, const QString& yesText, const QString& noText,
                         const QString& cancelText);
    static Prompt messageBox(MessageIcon icon, MessageButtons buttons, const QString& title, const QString& text,
                             Answer defaultAnswer = Answer::None);
};

// Progress of a copy of many files with a Cancel button.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    // Reports that item `index` (0-based) of the total is being worked on. Returns false once
    // the user has cancelled.
    virtual bool step(int index, const QString& itemName) = 0;
    // Bytes copied so far of the bytes the operation copies, after each file.
    virtual void bytes(qint64 /*done*/, qint64 /*total*/) {}
};

class OperationHost {
public:
    virtual ~OperationHost() = default;

    // The operation's progress: step text, bar and file counter (frmProgress in a window).
    virtual ProgressWindow& progress() = 0;
    // A copy of many files shows its own progress; `cancelQuestion`, when given, is asked (yes/no)
    // before a Cancel takes effect. A Cancel there cancels the operation.
    virtual std::unique_ptr<ProgressReporter> beginCopy(const QString& title, int total,
                                                        const QString& cancelQuestion = {}) = 0;
    // Question, Notice and MessageBox prompts; the answer is Yes, No, Ok or Cancel.
    virtual Answer ask(const Prompt& prompt) = 0;
    // The work goes on without a window to show it (the busy pointer in a window).
    virtual void setBusy(bool /*busy*/) {}

    // Safe from any thread: a window's Cancel reaches an operation that runs on a worker thread.
    bool cancelled() const { return m_cancelled; }
    void cancel() { m_cancelled = true; }
    void resetCancel() { m_cancelled = false; }

    // ---- what operations use ----
    bool askYesNo(const QString& caption, const QString& text, TextTone tone = TextTone::Normal);
    void notice(const QString& caption, const QString& text, const QString& okText,
                TextTone tone = TextTone::Normal);
    Answer messageBox(MessageIcon icon, MessageButtons buttons, const QString& title, const QString& text,
                      Answer defaultAnswer = Answer::None);

private:
    std::atomic<bool> m_cancelled = false;
};

// Runs `work` (an operation with its host, or any part of one) on a thread of its own while the
// calling thread goes on processing its events, and returns what it returns. On the window's
// thread the windows keep painting and Cancel stays live; the host must then be one that can be
// used from the worker thread (WindowHost and TerminalHost are). Database connections belong to
// the thread that opened them: do the database work before or after, and only the copy inside.
template <typename Work>
auto runOffThread(Work work) -> decltype(work())
{
    using Result = decltype(work());
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        if constexpr (std::is_void_v<Result>) {
            work();
            result = true;
        } else {
            result = work();
        }
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}

// The busy state for a scope.
class HostBusy {
public:
    explicit HostBusy(OperationHost& host) : m_host(host) { m_host.setBusy(true); }
    ~HostBusy() { m_host.setBusy(false); }
    HostBusy(const HostBusy&) = delete;
    HostBusy& operator=(const HostBusy&) = delete;

private:
    OperationHost& m_host;
};

// What an operation left undone, one entry per file.
struct OperationProblem {
    enum class Kind {
        NotCopied,   // a copy failed: the destination does not hold the file
        NotWritten,  // a file the operation makes could not be written
        Missing,     // a file the operation needs does not exist
        KeptInPlace, // a file stays in its own folder: a different file has its name
        RowLeftOut,  // a database row whose names cannot be used
        NotDeleted,  // a file that could not be deleted
        Unreachable, // the card or folder itself cannot be used
        Differs,     // written, but read back with other bytes than its source
    };
    Kind kind = Kind::NotCopied;
    QString file;
    QString reason;

    bool operator==(const OperationProblem&) const = default;
};

struct OperationReport {
    enum class Status {
        Done,       // everything was done
        Cancelled,  // the user cancelled
        Incomplete, // done as far as it went; `problems` names what is missing
        Failed,     // nothing usable was done
    };
    Status status = Status::Done;
    QList<OperationProblem> problems;

    bool succeeded() const { return status == Status::Done; }
    void add(OperationProblem::Kind kind, const QString& file, const QString& reason = {})
    {
        problems.append({kind, file, reason});
    }
    // Each problem as one line: the file, then the reason after ": " when there is one.
    QStringList lines() const;
};

// A size for people: "312.4 MB", "236.9 GB" (units of 1024), with the locale's decimal point.
QString formatSize(qint64 bytes, const QLocale& locale = QLocale());
// "135.2 MB of 300.0 MB, 12 s left": a copy's progress after `elapsedMs`; the time left is
// estimated from the rate so far.
QString describeCopyProgress(qint64 done, qint64 total, qint64 elapsedMs);

// A warning that the logic gives outside any operation (a settings or language file that cannot be
// read). It goes to the installed receiver: the window shows a message box, the command line and
// the tests of the logic write it to standard error.
using WarningReceiver = std::function<void(const Prompt&)>;
void showWarning(const QString& title, const QString& text);
// Installs `receiver` (empty: standard error); returns the previous one.
WarningReceiver setWarningReceiver(WarningReceiver receiver);
