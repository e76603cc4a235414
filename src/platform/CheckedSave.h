#pragma once
// The one way a file is written. The new content goes to a file of its own in the target's folder and
// replaces the old file only after every write, the sync to disk, the close and the rename have
// succeeded; on any failure the old file stays as it was and the reason is a Russian phrase.
// QSaveFile is not enough on its own: with buffered writes a full disk is noticed, if at all, only
// after commit() has already put an empty or cut-short file in place of the old one.
#include <QByteArray>
#include <QString>

// The step of a save that failed.
enum class SaveStep {
    None,
    Create,   // the new file could not be made
    Write,   // a write, the sync or the close failed
    Replace,   // the new file could not take the old one's place
};

class CheckedSave {
public:
    enum class Mode {
        // The new file has no name until Commit: a crash leaves nothing behind.
        Whole,
        // For a file written over a long time (a recording): the new file is written at the path
        // itself, so a crash keeps what was written so far, and the old one waits beside it as
        // "<name>.XXXXXX" until Commit drops it or a failure puts it back.
        Recording,
    };

    explicit CheckedSave(const QString& path, Mode mode = Mode::Whole);
    ~CheckedSave();   // cancels a save that was not committed
    CheckedSave(const CheckedSave&) = delete;
    CheckedSave& operator=(const CheckedSave&) = delete;

    bool Open();
    bool Write(const QByteArray& bytes);   // all of the bytes, or false
    bool Commit();   // the new file in place of the old one; closed either way
    void Cancel();   // the old file stays; nothing new is left
    bool IsOpen() const { return fd_ >= 0; }
    QString Path() const { return path_; }

    // After a failure: why, as a phrase to follow "…файл %1: " ("на диске нет места").
    QString Reason() const { return reason_; }
    SaveStep FailedStep() const { return step_; }
    // After a failure: the whole sentence, naming the file and saying the old one is kept.
    QString ErrorText() const;

    // The Russian phrase for a system error number a user meets when writing; the system's own text
    // for any other.
    static QString ReasonFor(int errorNumber);

private:
    bool Fail(int errorNumber);
    bool FailWith(const QString& reason);
    bool Link();   // gives an unnamed new file its temporary name
    bool OpenWhole();
    bool OpenRecording();

    QString path_;
    QByteArray target_;   // where the bytes end up: the file a link points to, or the path
    Mode mode_;
    int fd_ = -1;
    QByteArray tempName_;   // Whole: the new file's name, empty while it has none
    QByteArray oldName_;   // Recording: where the old file waits, empty when there was none
    bool created_ = false;   // Recording: the new file is at the target
    bool keepMode_ = false;
    unsigned oldMode_ = 0;
    QString reason_;
    SaveStep step_ = SaveStep::None;
    SaveStep doing_ = SaveStep::None;   // what a failure now would be
};

// The whole file at once. On failure false, with the reason (a phrase to follow "…файл %1: ") and
// the step that failed: each writer says it in its own sentence.
bool SaveFileChecked(const QString& path, const QByteArray& bytes, QString* reason, SaveStep* step = nullptr);
