// The English translation file against the code: every translatable text of src/ is in it and
// translated, with the same placeholders, nothing stale is left in it, and no Russian literal in
// the code escapes the translation system. lupdate (qt6-l10n-tools) reads the code as the
// update_translations target does; the committed file is translations/hartconf_en.ts.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message {
    QString Context, Source, Comment, Translation, Type;
    QString Key() const { return Context + QLatin1Char('|') + Source + QLatin1Char('|') + Comment; }
    QString Shown() const { return Context + QStringLiteral(": \"") + Source + QLatin1Char('"'); }
};
using Messages = QMap<QString, Message>;

Messages ParseTs(const QByteArray& xml, QString* error)
{
    Messages out;
    QXmlStreamReader r(xml);
    QString context;
    Message m;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("name"))
            context = r.readElementText();
        else if (r.name() == QLatin1String("message"))
            m = Message {context, {}, {}, {}, {}};
        else if (r.name() == QLatin1String("source"))
            m.Source = r.readElementText();
        else if (r.name() == QLatin1String("comment"))
            m.Comment = r.readElementText();
        else if (r.name() == QLatin1String("translation")) {
            m.Type = r.attributes().value(QLatin1String("type")).toString();
            m.Translation = r.readElementText();
            out.insert(m.Key(), m);
        }
    }
    if (r.hasError() && error)
        *error = r.errorString();
    return out;
}

QSet<QString> Placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QSet<QString> found;
    for (const auto& m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// What is wrong with the committed file, one line each, given what lupdate found in the code.
QStringList Problems(const Messages& inCode, const Messages& inFile)
{
    QStringList problems;
    for (const Message& m : inCode)
        if (!inFile.contains(m.Key()))
            problems << QStringLiteral("not in the file: ") + m.Shown();
    for (const Message& m : inFile) {
        if (!inCode.contains(m.Key()))
            problems << QStringLiteral("no longer in the code: ") + m.Shown();
        else if (!m.Type.isEmpty() || m.Translation.isEmpty())
            problems << QStringLiteral("not translated: ") + m.Shown();
        else if (Placeholders(m.Source) != Placeholders(m.Translation))
            problems << QStringLiteral("placeholders differ: ") + m.Shown();
    }
    return problems;
}

// The numero sign stands for "number" in Russian texts only.
bool IsRussian(QChar c)
{
    return c.script() == QChar::Script_Cyrillic || c == QChar(0x2116);
}

// The string literals of C++ code that hold Russian, comments and character literals skipped;
// adjacent literals ("a" "b") joined into one, as the compiler does. A line that ends in a
// "// notr: why" comment holds data in the catalogue's language, not a text of the program.
QStringList RussianLiterals(const QString& code)
{
    QStringList found;
    QList<int> foundAt;   // where each found literal ends
    QString text;
    const int n = code.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && code.at(i + 1) == QLatin1Char('/')) {
            if (code.mid(i, 8) == QLatin1String("// notr:")) {
                const int lineStart = code.lastIndexOf(QLatin1Char('\n'), i) + 1;
                while (!foundAt.isEmpty() && foundAt.last() >= lineStart) {
                    found.removeLast();
                    foundAt.removeLast();
                }
            }
            i = code.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('/') && i + 1 < n && code.at(i + 1) == QLatin1Char('*')) {
            i = code.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            for (; j < n && code.at(j) != c; ++j) {
                if (code.at(j) == QLatin1Char('\\') && j + 1 < n) {
                    ++j;
                    if (c == QLatin1Char('"'))
                        text += code.at(j) == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : code.at(j);
                } else if (c == QLatin1Char('"')) {
                    text += code.at(j);
                }
            }
            i = j;
            if (c != QLatin1Char('"'))
                continue;
            int next = j + 1;
            while (next < n && code.at(next).isSpace())
                ++next;
            if (next < n && code.at(next) == QLatin1Char('"')) {
                i = next - 1;   // the next literal continues this one
                continue;
            }
            if (std::any_of(text.cbegin(), text.cend(), IsRussian)) {
                found << text;
                foundAt << j;
            }
            text.clear();
        }
    }
    return found;
}

// Russian literals that are no text lupdate found: shown to the user untranslated.
QStringList Untranslatable(const QStringList& literals, const Messages& inCode)
{
    QSet<QString> sources;
    for (const Message& m : inCode)
        sources.insert(m.Source);
    QStringList missed;
    for (const QString& literal : literals)
        if (!sources.contains(literal))
            missed << literal;
    return missed;
}

Message Entry(const char* context, const char* source, const char* translation, const char* type = "")
{
    return {QString::fromUtf8(context), QString::fromUtf8(source), {}, QString::fromUtf8(translation),
        QString::fromUtf8(type)};
}

Messages Of(std::initializer_list<Message> list)
{
    Messages out;
    for (const Message& m : list)
        out.insert(m.Key(), m);
    return out;
}

}   // namespace

class TestTranslationFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void problemsFound_data();
    void problemsFound();
    void russianLiterals_data();
    void russianLiterals();
    void fileMatchesTheCode();
    void noRussianTextOutsideTranslation();

private:
    QTemporaryDir scratch_;
    Messages inCode_;
};

void TestTranslationFile::initTestCase()
{
    QVERIFY(scratch_.isValid());
    const QString extracted = scratch_.filePath(QStringLiteral("extracted.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(HART_LUPDATE),
        {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
            QStringLiteral("-extensions"), QStringLiteral("cpp,h,ui"), QStringLiteral("-silent"),
            QStringLiteral(HART_SOURCE_ROOT "/src"), QStringLiteral("-ts"), extracted});
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, lupdate.readAll().constData());
    QFile file(extracted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    inCode_ = ParseTs(file.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(inCode_.size() > 100, "lupdate found next to no texts: is it reading the sources?");
}

void TestTranslationFile::problemsFound_data()
{
    QTest::addColumn<Messages>("inCode");
    QTest::addColumn<Messages>("inFile");
    QTest::addColumn<QStringList>("expected");
    const Message found = Entry("Op", "Устройство найдено.", "Device found.");
    QTest::newRow("in step") << Of({found}) << Of({found}) << QStringList();
    QTest::newRow("new text in the code") << Of({found, Entry("Op", "Устройство не найдено.", "")}) << Of({found})
                                          << QStringList {"not in the file: Op: \"Устройство не найдено.\""};
    QTest::newRow("same text, other context") << Of({Entry("Page", "Устройство найдено.", "")}) << Of({found})
                                              << QStringList {"not in the file: Page: \"Устройство найдено.\"",
                                                     "no longer in the code: Op: \"Устройство найдено.\""};
    QTest::newRow("left unfinished") << Of({found})
                                     << Of({Entry("Op", "Устройство найдено.", "Device found.", "unfinished")})
                                     << QStringList {"not translated: Op: \"Устройство найдено.\""};
    QTest::newRow("empty translation") << Of({found}) << Of({Entry("Op", "Устройство найдено.", "")})
                                       << QStringList {"not translated: Op: \"Устройство найдено.\""};
    QTest::newRow("lost placeholder") << Of({Entry("Op", "Порт %1 занят.", "")})
                                      << Of({Entry("Op", "Порт %1 занят.", "Port is busy.")})
                                      << QStringList {"placeholders differ: Op: \"Порт %1 занят.\""};
    QTest::newRow("placeholders reordered are fine")
        << Of({Entry("Op", "%1 из %2", "")}) << Of({Entry("Op", "%1 из %2", "%2 of %1")}) << QStringList();
}

void TestTranslationFile::problemsFound()
{
    QFETCH(Messages, inCode);
    QFETCH(Messages, inFile);
    QTEST(Problems(inCode, inFile), "expected");
}

void TestTranslationFile::russianLiterals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("marked and unmarked") << "tr(\"Текст\"); QStringLiteral(\"Другой\");"
                                         << QStringList {"Текст", "Другой"};
    QTest::newRow("comments skipped") << "// \"Комментарий\"\n/* \"Тоже\" */ f(\"Да\");" << QStringList {"Да"};
    QTest::newRow("escaped quote stays inside") << "f(\"Ключ \\\"Да\\\"\");" << QStringList {"Ключ \"Да\""};
    QTest::newRow("character literal is no string") << "c == '\"' ? f(\"Нет\") : g(\"x\");" << QStringList {"Нет"};
    QTest::newRow("adjacent literals are one text")
        << "tr(\"Первая \"\n       \"вторая\"); f(\"x\", \"Да\");" << QStringList {"Первая вторая", "Да"};
    QTest::newRow("catalogue data marked notr")
        << "f(\"Да\");\ng(\"дюйм\"); // notr: catalogue unit\nh(\"Нет\");" << QStringList {"Да", "Нет"};
    QTest::newRow("numero sign") << "f(\"№\");" << QStringList {"№"};
    QTest::newRow("Latin only") << "QStringLiteral(\"DTR\");" << QStringList();
}

void TestTranslationFile::russianLiterals()
{
    QFETCH(QString, code);
    QTEST(RussianLiterals(code), "expected");
}

void TestTranslationFile::fileMatchesTheCode()
{
    QFile file(QStringLiteral(HART_SOURCE_ROOT "/translations/hartconf_en.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const Messages inFile = ParseTs(file.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList problems = Problems(inCode_, inFile);
    for (const QString& problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(),
        qPrintable(QStringLiteral("translations/hartconf_en.ts is behind the code in %1 "
                                  "texts: run the update_translations target, then translate")
                       .arg(problems.size())));
}

void TestTranslationFile::noRussianTextOutsideTranslation()
{
    QStringList missed;
    QDirIterator it(QStringLiteral(HART_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QString& literal : Untranslatable(RussianLiterals(QString::fromUtf8(file.readAll())), inCode_))
            missed << file.fileName() + QStringLiteral(": \"") + literal + QLatin1Char('"');
    }
    for (const QString& literal : missed)
        qWarning("%s", qPrintable(literal));
    QVERIFY2(missed.isEmpty(),
        qPrintable(QStringLiteral("%1 Russian texts are shown without translation: mark them "
                                  "with tr(), QCoreApplication::translate or QT_TRANSLATE_NOOP")
                       .arg(missed.size())));
}

QTEST_GUILESS_MAIN(TestTranslationFile)
#include "test_translation_file.moc"
