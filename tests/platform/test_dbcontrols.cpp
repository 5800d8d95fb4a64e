// Data-aware controls over a real query on the engine under test: the edit
// shows, guards and writes back its field; the grid pages through a large
// result, follows the query's current row both ways, formats its cells and
// lets the translator change its titles.
#include "DateKeys.h"
#include "support/AnoFixo.h"
#include "support/ClerkKeys.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/excel/ListExport.h"
#include "platform/i18n/Dictionary.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/MessageDlg.h"
#include "session/Session.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace db;
using testsupport::TestSession;
using ui::DBEdit;
using ui::DBGrid;
using ui::GridColumn;

namespace {

TableLayout freightLayout()
{
    TableLayout t(QStringLiteral("T_Frete"), QStringLiteral("Fr"), QStringLiteral("Fr_Codigo"));
    t.integer(QStringLiteral("Fr_Codigo"))
        .text(QStringLiteral("Fr_Nome"), 20)
        .real(QStringLiteral("Fr_Valor"))
        .date(QStringLiteral("Fr_Data"))
        .dateTime(QStringLiteral("Fr_Hora"))
        .boolean(QStringLiteral("Fr_Ativo"))
        .integer(QStringLiteral("Fr_Qtde"));
    return t;
}

// What a user's keyboard does: one key press per character, through the
// widget's own key handling.
void typeInto(QWidget& w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &release);
    }
}

void clickRow(DBGrid& grid, int row)
{
    const QRect r = grid.visualRect(grid.model()->index(row, 0));
    ASSERT_TRUE(r.isValid()) << "row " << row << " is not on screen";
    QMouseEvent press(QEvent::MouseButtonPress, r.center(), grid.viewport()->mapToGlobal(r.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, r.center(), grid.viewport()->mapToGlobal(r.center()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
}

class DBControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.add(freightLayout());
        conn().setCatalog(&catalog);
        Migrator(conn(), catalog).run();
        up.setLayout(*catalog.table(QStringLiteral("T_Frete")));
        qy.setObjectName(QStringLiteral("qyFrete"));
        qy.setConnection(&conn());
        qy.updateObject = &up;
        qy.cachedUpdates = false; // each post goes to the database at once
        qy.SQL << QStringLiteral("SELECT * FROM T_Frete ORDER BY Fr_Codigo");
        ds.setDataSet(&qy);
    }

    Connection& conn() { return ts.session().connection(); }

    void addRow(int code, const QString& nome, const QVariant& valor, const QVariant& data,
                const QVariant& ativo, const QVariant& qtde = QVariant())
    {
        conn().exec(QStringLiteral("INSERT INTO T_Frete (Fr_Codigo, Fr_Nome, Fr_Valor, Fr_Data, Fr_Ativo, Fr_Qtde) "
                                   "VALUES (:c, :n, :v, :d, :a, :q)"),
                    {{QStringLiteral("c"), code},
                     {QStringLiteral("n"), nome},
                     {QStringLiteral("v"), valor},
                     {QStringLiteral("d"), data},
                     {QStringLiteral("a"), ativo},
                     {QStringLiteral("q"), qtde}});
    }

    void addThreeRows()
    {
        addRow(1, QStringLiteral("Santos"), 1234.5, QDate(2024, 3, 5), true, 7);
        addRow(2, QStringLiteral("Campinas"), -80.25, QDate(2023, 12, 31), false, 0);
        addRow(3, QStringLiteral("Sorocaba"), QVariant(), QVariant(), QVariant());
    }

    // One statement on both engines, so seeding is quick on PostgreSQL too.
    void addManyRows(int count)
    {
        conn().exec(QStringLiteral(
                        "INSERT INTO T_Frete (Fr_Codigo, Fr_Nome, Fr_Valor) "
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
                        "SELECT i, 'Cidade ' || i, i * 1.5 FROM n"),
                    {{QStringLiteral("count"), count}});
    }

    // The row as another reader sees it in the database.
    QString stored(int code, const QString& field)
    {
        Query other(&conn());
        other.SQL << QStringLiteral("SELECT * FROM T_Frete WHERE Fr_Codigo = :c");
        other.paramByName(QStringLiteral("c")).setAsInteger(code);
        other.open();
        if (other.isEmpty())
            return QStringLiteral("<no row>");
        return other.fieldByName(field).asString();
    }

    std::unique_ptr<DBEdit> edit(const QString& field, const QString& format = QString())
    {
        auto e = std::make_unique<DBEdit>();
        e->setDataSource(&ds);
        e->setDataField(field);
        if (!format.isEmpty())
            e->setDisplayFormat(format);
        return e;
    }

    TestSession ts;
    Catalog catalog;
    Query qy;
    UpdateSql up;
    DataSource ds;
};

// ---------------------------------------------------------------- DBEdit

TEST_F(DBControlsTest, EditShowsTheCurrentRowAndFollowsIt)
{
    addThreeRows();
    const struct {
        const char* field;
        const char* format;
        const char* row1;
        const char* row2;
        const char* row3; // all NULL
    } cases[] = {
        {"Fr_Nome", "", "Santos", "Campinas", "Sorocaba"},
        {"Fr_Valor", "", "1234,5", "-80,25", ""},
        {"Fr_Valor", "###,###,##0.00", "1.234,50", "-80,25", ""},
        {"Fr_Data", "", "05/03/2024", "31/12/2023", ""},
        {"Fr_Ativo", "", "True", "False", ""},
        {"Fr_Ativo", "Sim;Não", "Sim", "Não", ""},
        {"Fr_Qtde", "", "7", "0", ""},
    };
    std::vector<std::unique_ptr<DBEdit>> edits;
    for (const auto& c : cases)
        edits.push_back(edit(QString::fromUtf8(c.field), QString::fromUtf8(c.format)));

    for (const auto& e : edits) {
        EXPECT_EQ(e->text(), QString()) << "closed dataset";
        EXPECT_TRUE(e->isReadOnly());
    }
    qy.open();
    for (int row = 0; row < 3; ++row) {
        for (size_t i = 0; i < edits.size(); ++i) {
            const char* want = row == 0 ? cases[i].row1 : row == 1 ? cases[i].row2 : cases[i].row3;
            EXPECT_EQ(edits[i]->text(), QString::fromUtf8(want))
                << cases[i].field << " [" << cases[i].format << "] row " << row;
            EXPECT_TRUE(edits[i]->isReadOnly()) << "browse state";
        }
        qy.next();
    }
    qy.prior();
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Campinas")) << "scrolling back";
    EXPECT_TRUE(qy.locate(QStringLiteral("Fr_Nome"), {QStringLiteral("sant")}));
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Santos")) << "locate";

    qy.close();
    for (const auto& e : edits) {
        EXPECT_EQ(e->text(), QString()) << "closed again";
        EXPECT_TRUE(e->isReadOnly());
    }

    // A result without rows shows nothing, read-only.
    qy.SQL.clear();
    qy.SQL << QStringLiteral("SELECT * FROM T_Frete WHERE Fr_Codigo < 0");
    qy.open();
    EXPECT_EQ(edits[0]->text(), QString());
    EXPECT_TRUE(edits[0]->isReadOnly());
}

TEST_F(DBControlsTest, TypingInBrowseChangesNothing)
{
    addThreeRows();
    auto nome = edit(QStringLiteral("Fr_Nome"));
    qy.open();
    typeInto(*nome, QStringLiteral("xyz"));
    EXPECT_EQ(nome->text(), QStringLiteral("Santos")) << "read-only";
    nome->setText(QStringLiteral("Guarujá")); // code may still put text in it
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Nome")).asString(), QStringLiteral("Santos"));
    EXPECT_EQ(qy.state(), DsState::Browse);

    qy.edit();
    EXPECT_FALSE(nome->isReadOnly());
    EXPECT_EQ(nome->text(), QStringLiteral("Santos")) << "edit shows the row, not the stray text";
    qy.cancel();
    EXPECT_TRUE(nome->isReadOnly());

    nome->setReadOnly(true); // the screen's own choice outlasts state changes
    qy.edit();
    EXPECT_TRUE(nome->isReadOnly());
    typeInto(*nome, QStringLiteral("xyz"));
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Nome")), QStringLiteral("Santos"));
}

TEST_F(DBControlsTest, EditWritesTypedTextAndThePostCarriesIt)
{
    addThreeRows();
    const struct {
        const char* field;
        const char* format;
        const char* text;
        const char* storedAs; // read back by another query, as asString
        const char* shownAfter; // once the user leaves the edit
    } cases[] = {
        {"Fr_Nome", "", "Guarujá", "Guarujá", "Guarujá"},
        {"Fr_Nome", "", "", "", ""},
        {"Fr_Valor", "###,###,##0.00", "2.500,75", "2500,75", "2.500,75"},
        {"Fr_Valor", "###,###,##0.00", "99,5", "99,5", "99,50"},
        {"Fr_Valor", "", "1.234", "1234", "1234"},
        {"Fr_Valor", "", "", "", ""},
        {"Fr_Data", "", "01/02/2025", "01/02/2025", "01/02/2025"},
        {"Fr_Qtde", "", "-12", "-12", "-12"},
    };
    qy.open();
    for (const bool typed : {false, true}) {
        for (const auto& c : cases) {
            const QString field = QString::fromUtf8(c.field);
            auto e = edit(field, QString::fromUtf8(c.format));
            qy.edit();
            ASSERT_FALSE(e->isReadOnly());
            if (typed) {
                e->selectAll();
                QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                QApplication::sendEvent(e.get(), &erase);
                ASSERT_EQ(e->text(), QString());
                typeInto(*e, QString::fromUtf8(c.text));
            } else {
                e->setText(QString::fromUtf8(c.text));
            }
            EXPECT_EQ(e->text(), QString::fromUtf8(c.text)) << c.field;
            // The post straight after the text: no focus change, no Return.
            qy.post();
            const QString how = typed ? QStringLiteral("typed") : QStringLiteral("set");
            EXPECT_EQ(stored(1, field), QString::fromUtf8(c.storedAs)) << c.field << " " << c.text << " " << how.toStdString();
            EXPECT_EQ(e->text(), QString::fromUtf8(c.shownAfter)) << c.field << " " << c.text;
        }
    }
}

// A screen that writes the row as an amount is typed (a stamp of who typed
// it, a suggested currency) must not cost the user a key.
TEST_F(DBControlsTest, AmountKeepsEveryKeyWhileTheScreenWritesTheRow)
{
    addThreeRows();
    qy.open();
    const struct {
        int row;            // 0: has a value; 2: no value yet
        const char* typed;
        const char* stored;
    } cases[] = {
        {2, "600", "600"},
        {0, "600", "600"},
        {2, "1.234,5", "1234,5"},
        {0, "7", "7"},
    };
    for (const auto& c : cases) {
        auto valor = edit(QStringLiteral("Fr_Valor"), QStringLiteral("###,###,##0.00"));
        QObject::connect(valor.get(), &QLineEdit::textEdited, valor.get(),
                         [this] { qy.fieldByName(QStringLiteral("Fr_Nome")).setAsString(QStringLiteral("Tocada")); });
        valor->show();
        QApplication::setActiveWindow(valor.get());
        valor->setFocus();
        qy.moveTo(c.row);
        qy.edit();
        // Select-all then type: every key lands and replaces the old text.
        valor->selectAll();
        QTest::keyClicks(valor.get(), QString::fromLatin1(c.typed));
        EXPECT_EQ(valor->text(), QString::fromLatin1(c.typed)) << c.row << " " << c.typed;
        qy.post();
        const int code = qy.fieldByName(QStringLiteral("Fr_Codigo")).asInteger();
        EXPECT_EQ(stored(code, QStringLiteral("Fr_Valor")), QString::fromLatin1(c.stored)) << c.row << " " << c.typed;
        EXPECT_EQ(stored(code, QStringLiteral("Fr_Nome")), QStringLiteral("Tocada"));
    }
}

TEST_F(DBControlsTest, EditFillsAnInsertedRow)
{
    addThreeRows();
    auto codigo = edit(QStringLiteral("Fr_Codigo"));
    auto nome = edit(QStringLiteral("Fr_Nome"));
    auto valor = edit(QStringLiteral("Fr_Valor"), QStringLiteral("###,###,##0.00"));
    qy.open();
    qy.next();
    qy.insert();
    for (DBEdit* e : {codigo.get(), nome.get(), valor.get()}) {
        EXPECT_EQ(e->text(), QString()) << "a new row starts empty";
        EXPECT_FALSE(e->isReadOnly());
    }
    typeInto(*codigo, QStringLiteral("10"));
    typeInto(*nome, QStringLiteral("Jundiaí"));
    typeInto(*valor, QStringLiteral("1234,5"));
    // A change to another field of the row does not reformat text being typed.
    qy.fieldByName(QStringLiteral("Fr_Qtde")).setAsInteger(3);
    EXPECT_EQ(valor->text(), QStringLiteral("1234,5"));
    qy.post();
    EXPECT_EQ(stored(10, QStringLiteral("Fr_Nome")), QStringLiteral("Jundiaí"));
    EXPECT_EQ(stored(10, QStringLiteral("Fr_Valor")), QStringLiteral("1234,5"));
    EXPECT_EQ(stored(10, QStringLiteral("Fr_Qtde")), QStringLiteral("3"));
    EXPECT_EQ(valor->text(), QStringLiteral("1.234,50")) << "posted: shown in its display form";
    EXPECT_TRUE(valor->isReadOnly());

    // Cancel drops what was typed.
    qy.edit();
    typeInto(*nome, QStringLiteral("zzz"));
    qy.cancel();
    EXPECT_EQ(nome->text(), QStringLiteral("Jundiaí"));
    EXPECT_EQ(stored(10, QStringLiteral("Fr_Nome")), QStringLiteral("Jundiaí"));
}

TEST_F(DBControlsTest, TextAFieldCannotTakeRevertsInsteadOfFailing)
{
    addThreeRows();
    auto data = edit(QStringLiteral("Fr_Data"));
    auto qtde = edit(QStringLiteral("Fr_Qtde"));
    auto valor = edit(QStringLiteral("Fr_Valor"));
    qy.open();
    qy.edit();

    // Number fields refuse, in words, keys that cannot make a number, and
    // show again the value held before the typing began: the keys around a
    // refused one never make another number ("12a,5" is not 12,5). The
    // message takes the keys that follow.
    const struct {
        DBEdit* edit;
        const char* typed;
        const char* shown;
        const char* told;
    } refusedKeys[] = {
        {valor.get(), "x", "1234,5", "Valor inválido. Digite o valor na forma 1.234,56."},
        {valor.get(), "12a", "1234,5", "Valor inválido. Digite o valor na forma 1.234,56."},
        {qtde.get(), "4,", "7", "Valor inválido. Digite o valor na forma 1234."},
    };
    for (const auto& c : refusedKeys) {
        SCOPED_TRACE(c.typed);
        c.edit->selectAll();
        ts.messages().clear();
        typeInto(*c.edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(qy.fieldByName(c.edit->dataField()).asString(), QString::fromUtf8(c.shown));
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.told));
    }

    // Text the field does not take stays on screen while the user is in the
    // edit, never reaches the row, and goes back to the row's value on leaving
    // (a date box once it has told the user).
    const struct {
        DBEdit* edit;
        const char* bad;
        const char* before;
    } cases[] = {
        {data.get(), "31/02/2024", "05/03/2024"},
        {data.get(), "amanhã", "05/03/2024"},
        {qtde.get(), "1-2", "7"},
    };
    for (const auto& c : cases) {
        qy.cancel();
        qy.edit();
        c.edit->setText(QString::fromUtf8(c.bad));
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.bad));
        EXPECT_EQ(qy.fieldByName(c.edit->dataField()).asString(), QString::fromUtf8(c.before)) << c.bad;
        emit c.edit->editingFinished();
        QCoreApplication::processEvents();
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.before)) << c.bad;
    }
    // A good value, then a bad one: the row goes back to the value the user
    // started from, not to what was typed half way; a post meanwhile is
    // stopped, the user told, nothing stored, and the text left to mend.
    qy.cancel();
    qy.edit();
    data->setText(QStringLiteral("10/10/2020"));
    data->setText(QStringLiteral("10/10/2020x"));
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Data")).asString(), QStringLiteral("05/03/2024"));
    ts.messages().clear();
    EXPECT_THROW(qy.post(), SilentAbort);
    EXPECT_EQ(qy.state(), DsState::Edit);
    QCoreApplication::processEvents();
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Data inválida."));
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(data->text(), QStringLiteral("10/10/2020x")) << "kept in the box to mend";
}

// A number field takes finite values up to 9.999.999.999.999,99 in
// magnitude, the most a double gives back to the cent: "nan", "inf", 1e308
// or fourteen whole digits set past the key filter, or set by the program,
// are refused with the field's invalid-value message, and nothing is stored.
TEST_F(DBControlsTest, NumberFieldsRefuseNonFiniteAndHugeValues)
{
    addThreeRows();
    auto valor = edit(QStringLiteral("Fr_Valor"));
    qy.open();
    const char* const refused[] = {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e308", "-1e308", "1e16",
                                   "1000000000000000.5", "1.000.000.000.000.001,00", "9999999999999999999999",
                                   "98765432109876,54", "10.000.000.000.000,00", "1e13"};
    for (const char* texto : refused) {
        SCOPED_TRACE(texto);
        const QString t = QString::fromUtf8(texto);
        qy.edit();
        valor->setText(t); // a paste: no key filter
        EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Valor")).asString(), QStringLiteral("1234,5"));
        qy.post();
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QStringLiteral("1234,5"));
        EXPECT_EQ(valor->text(), QStringLiteral("1234,5"));

        qy.edit();
        try {
            qy.fieldByName(QStringLiteral("Fr_Valor")).setAsString(t);
            ADD_FAILURE() << "taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(t));
        }
        qy.cancel();
    }

    const struct {
        const char* field;
        double value;
    } set[] = {
        {"Fr_Valor", std::numeric_limits<double>::quiet_NaN()},
        {"Fr_Valor", std::numeric_limits<double>::infinity()},
        {"Fr_Valor", -std::numeric_limits<double>::infinity()},
        {"Fr_Valor", 1e308},
        {"Fr_Valor", -1.5e15},
        {"Fr_Valor", 10000000000000.0},
        {"Fr_Qtde", std::numeric_limits<double>::quiet_NaN()},
        {"Fr_Qtde", 1e300},
        {"Fr_Qtde", 3e9},
    };
    for (const auto& c : set) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        qy.edit();
        const Field f = qy.fieldByName(QString::fromUtf8(c.field));
        EXPECT_THROW(f.setAsFloat(c.value), DbError);
        qy.post();
    }
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QStringLiteral("1234,5"));
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Qtde")), QStringLiteral("7"));

    // Up to the limit every amount is taken, typed or set.
    const struct {
        const char* text;
        double storedAs;
    } taken[] = {
        {"9.999.999.999.999,99", 9999999999999.99},
        {"-999.999.999.999,99", -999999999999.99},
        {"1e12", 1e12},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.text);
        qy.edit();
        valor->setText(QString::fromUtf8(c.text));
        qy.post();
        Query other(&conn());
        other.SQL << QStringLiteral("SELECT Fr_Valor FROM T_Frete WHERE Fr_Codigo = 1");
        other.open();
        EXPECT_EQ(other.fieldByName(QStringLiteral("Fr_Valor")).asFloat(), c.storedAs);
    }
    qy.edit();
    EXPECT_NO_THROW(qy.fieldByName(QStringLiteral("Fr_Valor")).setAsFloat(-9999999999999.99));
    EXPECT_NO_THROW(qy.fieldByName(QStringLiteral("Fr_Qtde")).setAsFloat(2147483647.0));
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Qtde")), QStringLiteral("2147483647"));
}

// An edit bound to a date field is typed as the plain date edit: the same key
// sequences and pastes over 30/11/2026 give the same dates once Tab leaves
// the box, and the post stores them. A text that is no date reaches neither the row nor
// the database; leaving the edit tells the user and shows the field's date
// again.
TEST_F(DBControlsTest, DateFieldTypedOverGivesTheDateTyped)
{
    const testsupport::AnoFixo ano(2026);
    addThreeRows();
    QWidget window;
    auto* data = new DBEdit(&window);
    data->setDataSource(&ds);
    data->setDataField(QStringLiteral("Fr_Data"));
    auto* other = new QLineEdit(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(data);
    box->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    qy.open();
    for (const datekeys::Case& c : datekeys::cases()) {
        SCOPED_TRACE(testing::Message() << c.how << " + " << c.typed);
        qy.edit();
        qy.fieldByName(QStringLiteral("Fr_Data")).setAsDate(QDate(2026, 11, 30));
        ASSERT_EQ(data->text(), QStringLiteral("30/11/2026"));
        data->setFocus();
        ts.messages().clear();

        c.before(*data, *data);
        QTest::keyClicks(data, QString::fromLatin1(c.typed));
        const QString field = qy.fieldByName(QStringLiteral("Fr_Data")).asString();
        if (c.want)
            EXPECT_EQ(field, QString::fromLatin1(c.want)) << "in the row as typed";
        else
            EXPECT_EQ(field, QStringLiteral("30/11/2026")) << "no date reaches the row: " << data->text().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(other->hasFocus()) << "Tab leaves the box";
        QCoreApplication::processEvents();
        const QString kept = c.leftDate() ? QString::fromLatin1(c.leftDate()) : QStringLiteral("30/11/2026");
        EXPECT_EQ(data->text(), kept);
        if (c.leftDate()) {
            EXPECT_EQ(ts.messages().count(), 0);
        } else {
            EXPECT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.told()));
        }
        qy.post();
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), kept);
    }
}

// A post while a bound date box holds a text that is no date stops before
// anything is written, whichever way the screen posts: its own button that
// moves the focus away first, or the navigator's Post with the focus still in
// the box. The user reads "Data inválida.", the row stays being edited with
// the focus and the text in the box; mended, the next click saves it. A
// two-digit year left in the box is read as leaving it would.
TEST_F(DBControlsTest, APostStopsWhileADateBoxHoldsNoDate)
{
    addThreeRows();
    QWidget window;
    DBEdit* data = ui::boundEdit(&window, QStringLiteral("data"), &ds, QStringLiteral("Fr_Data"));
    auto* panel = new QWidget(&window);
    panel->setFocusPolicy(Qt::StrongFocus);
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), &window);
    gravar->setFocusPolicy(Qt::NoFocus);
    // As the entry screens save: the focus goes to the panel, then the post.
    QObject::connect(gravar, &QPushButton::clicked, gravar, ui::guard([&] {
        panel->setFocus();
        qy.post();
    }));
    auto* navigator = new ui::DBNavigator(&window);
    navigator->setDataSource(&ds);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(data);
    box->addWidget(panel);
    box->addWidget(gravar);
    box->addWidget(navigator);
    window.show();
    QApplication::setActiveWindow(&window);
    qy.open();
    int posts = 0;
    qy.beforePost = [&posts](Query&) { ++posts; };
    QAbstractButton* post = navigator->button(ui::DBNavigator::nbPost);

    const struct {
        const char* how;
        QAbstractButton* button;
        const char* typed;
        const char* saved; // nullptr: the post is stopped
    } cases[] = {
        {"Gravar, no date", gravar, "31/02/2027", nullptr},
        {"navigator, no date", post, "31/02/2027", nullptr},
        {"Gravar, a one-digit year", gravar, "15/02/2", nullptr},
        {"Gravar, two-digit year", gravar, "15/02/27", "15/02/2027"},
        {"navigator, two-digit year", post, "15/02/27", "15/02/2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        qy.first();
        qy.edit();
        qy.fieldByName(QStringLiteral("Fr_Data")).setAsDate(QDate(2027, 1, 31));
        qy.post();
        ts.messages().clear();
        posts = 0;
        QTest::mouseClick(navigator->button(ui::DBNavigator::nbEdit), Qt::LeftButton);
        ASSERT_EQ(qy.state(), DsState::Edit);
        QTest::mouseClick(data, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::mouseClick(c.button, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (c.saved) {
            EXPECT_EQ(qy.state(), DsState::Browse);
            EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), QString::fromLatin1(c.saved));
            EXPECT_EQ(ts.messages().count(), 0);
            continue;
        }
        EXPECT_EQ(posts, 0) << "stopped before anything";
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), QStringLiteral("31/01/2027")) << "nothing saved";
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().startsWith(QStringLiteral("Data inválida")))
            << ts.messages().lastText().toStdString();
        EXPECT_EQ(qy.state(), DsState::Edit);
        EXPECT_EQ(QApplication::focusWidget(), data);
        EXPECT_EQ(data->text(), QString::fromLatin1(c.typed).leftJustified(10, u'_')) << "kept to mend";
        // A second click is stopped alike: the text is still no date.
        QTest::mouseClick(c.button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), QStringLiteral("31/01/2027"));
        EXPECT_EQ(qy.state(), DsState::Edit);
        // Mended, it is saved.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28/02/2027"));
        QTest::mouseClick(c.button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(qy.state(), DsState::Browse);
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), QStringLiteral("28/02/2027"));
    }
    qy.beforePost = nullptr;
}

// The right-click menu's Paste in a bound date box types the clipboard as
// Ctrl+V does, with nothing selected too.
TEST_F(DBControlsTest, DateBoxMenuPasteTypesTheClipboard)
{
    addThreeRows();
    QWidget window;
    DBEdit* data = ui::boundEdit(&window, QStringLiteral("data"), &ds, QStringLiteral("Fr_Data"));
    (new QVBoxLayout(&window))->addWidget(data);
    window.show();
    QApplication::setActiveWindow(&window);
    qy.open();
    qy.edit();
    data->setFocus();
    QTest::keyClick(data, Qt::Key_Home);
    QApplication::clipboard()->setText(QStringLiteral("07/08/2025"));
    datekeys::pasteFromMenu(*data);
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Data")).asDate(), QDate(2025, 8, 7));
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Data")), QStringLiteral("07/08/2025"));
}

// An amount box stores what it shows: a typed or pasted amount with more
// decimals than its mask shows is refused with a message and the text stays
// as it was; one the mask shows is taken as before. Typed into the box of
// the first row (1.234,50, then set to 150 for each case).
TEST_F(DBControlsTest, AmountBoxRefusesMoreDecimalsThanItShows)
{
    addThreeRows();
    const struct {
        const char* format;
        const char* how; // "end": a click after the text; "all": Ctrl+A; "paste": Ctrl+A, Ctrl+V
        const char* typed;
        const char* shown;  // in the box while typing
        const char* stored; // read back after the post
        bool refused;
    } cases[] = {
        {"###,###,##0.00", "end", "150", "150,000", "150", true}, // "1" and "5" refused; a zero adds no decimal
        {"###,###,##0.00", "all", "12,345", "12,34", "12,34", true},
        {"###,###,##0.00", "all", "0,001", "0,00", "0", true},
        {"###,###,##0.00", "all", "12,3", "12,3", "12,3", false},
        {"###,###,##0.00", "all", "1.234,56", "1.234,56", "1234,56", false},
        {"###,###,##0.00", "all", "7,100", "7,100", "7,1", false}, // a zero adds no decimal
        {"###,###,##0.00", "paste", "7,125", "150,00", "150", true},
        {"###,###,##0.00", "paste", "7,12", "7,12", "7,12", false},
        {"###,###,##0.000000", "all", "5,1234567", "5,123456", "5,123456", true},
        {"#,##0", "all", "12,5", "12,", "12", true},
    };
    const auto places = [](const char* mask) {
        const QString m = QString::fromLatin1(mask);
        return m.contains(u'.') ? int(m.size() - m.indexOf(u'.') - 1) : 0;
    };
    QWidget window;
    auto* valor = new DBEdit(&window);
    valor->setDataSource(&ds);
    valor->setDataField(QStringLiteral("Fr_Valor"));
    auto* box = new QVBoxLayout(&window);
    box->addWidget(valor);
    window.show();
    QApplication::setActiveWindow(&window);
    qy.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.how << " " << c.typed);
        valor->setDisplayFormat(QString::fromLatin1(c.format));
        qy.edit();
        qy.fieldByName(QStringLiteral("Fr_Valor")).setAsFloat(150);
        valor->setFocus();
        ts.messages().clear();
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("end")) {
            datekeys::dragSelect(*valor, valor->text().size(), valor->text().size());
            ASSERT_EQ(valor->cursorPosition(), valor->text().size());
            QTest::keyClicks(valor, QString::fromLatin1(c.typed));
        } else if (how == QLatin1String("all")) {
            QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(valor, QString::fromLatin1(c.typed));
        } else {
            QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(valor->text(), QString::fromLatin1(c.shown));
        if (c.refused) {
            ASSERT_GE(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(),
                      QStringLiteral("Este campo aceita no máximo %1 casas decimais. Digite o valor na forma %2.")
                          .arg(places(c.format))
                          .arg(text::amountForm(places(c.format))));
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
        }
        qy.post();
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QString::fromLatin1(c.stored));
    }

    // A value the program set with more decimals than the mask shows them all
    // while the row is changed, and may be typed down; browsing, the mask.
    valor->setDisplayFormat(QStringLiteral("###,###,##0.00"));
    qy.edit();
    qy.fieldByName(QStringLiteral("Fr_Valor")).setAsFloat(1150.0015);
    EXPECT_EQ(valor->text(), QStringLiteral("1.150,0015"));
    valor->setFocus();
    QTest::keyClick(valor, Qt::Key_End);
    QTest::keyClick(valor, Qt::Key_Backspace);
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Valor")).asString(), QStringLiteral("1150,001"));
    QTest::keyClicks(valor, QStringLiteral("55"));
    EXPECT_EQ(valor->text(), QStringLiteral("1.150,0015")) << "no more decimals than it held";
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QStringLiteral("1150,0015"));
    EXPECT_EQ(valor->text(), QStringLiteral("1.150,00"));
}

// What users type into an amount box, against what is stored or what they
// are told: the everyday forms keep the value they always stored; a text
// with a dot after the comma, a currency sign or a number left half typed is
// refused in words and the row keeps the value it had; the refusals say the
// form the box takes. Typed over the first row's 150 as a user does: Ctrl+A,
// then keys (the keypad's point among them) or a paste, then a click on
// another box.
TEST_F(DBControlsTest, AmountTypedIsStoredAsMeantOrRefusedInWords)
{
    addThreeRows();
    const QString notAnAmount = QStringLiteral("Valor inválido. Digite o valor na forma 1.234,56.");
    const QString twoDecimals =
        QStringLiteral("Este campo aceita no máximo 2 casas decimais. Digite o valor na forma 1.234,56.");
    const QString tooLarge = QStringLiteral("Este campo aceita no máximo 9.999.999.999.999,99.");
    // The keys after a refused one go to the message, as they do to the
    // modal message on the screen: they are not typed.
    const struct {
        const char* how; // "keys": typed ('k' in `typed` is the keypad's decimal key); "paste": Ctrl+V
        const char* typed;
        const char* shown;  // in the box before leaving it
        const char* stored; // read back after the post
        const QString* told;
    } cases[] = {
        {"keys", "1.234,56", "1.234,56", "1234,56", nullptr},
        {"keys", "1234,5", "1234,5", "1234,5", nullptr},
        {"keys", "-10,00", "-10,00", "-10", nullptr},
        {"keys", ",5", ",5", "0,5", nullptr},
        {"keys", "12k50", "12,50", "12,5", nullptr},
        {"keys", "1k234k5", "1,23", "1,23", &twoDecimals}, // the keypad key is the comma every time
        {"paste", "1.234,56\n", nullptr, "1234,56", nullptr},
        {"keys", "1.200", "1.200", "1200", nullptr},
        {"paste", "1,234.56", "150,00", "150", &notAnAmount},
        {"keys", "1,250.00", "150,00", "150", &notAnAmount}, // refused at the "."
        {"keys", "(5)", "150,00", "150", &notAnAmount},
        {"keys", "5)", "150,00", "150", &notAnAmount},
        {"keys", "R$5", "150,00", "150", &notAnAmount},
        {"paste", "R$ 2.000,00", "150,00", "150", &notAnAmount},
        {"keys", "1,2,3", "150,00", "150", &notAnAmount},
        {"keys", "12,345", "12,34", "12,34", &twoDecimals},
        {"keys", "-", "-", "150", &notAnAmount}, // left half typed: told on leaving
        {"keys", "9999999999999,99", "9999999999999,99", "9999999999999,99", nullptr},
        {"keys", "98765432109876,54", "150,00", "150", &tooLarge},
        {"keys", "999999999999999,99", "150,00", "150", &tooLarge},
        {"paste", "98.765.432.109.876,54", "150,00", "150", &tooLarge},
    };
    QWidget window;
    auto* valor = new DBEdit(&window);
    valor->setDataSource(&ds);
    valor->setDataField(QStringLiteral("Fr_Valor"));
    valor->setDisplayFormat(QStringLiteral("###,###,##0.00"));
    auto* other = new QLineEdit(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(valor);
    box->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    qy.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << " " << c.typed);
        qy.edit();
        qy.fieldByName(QStringLiteral("Fr_Valor")).setAsFloat(150);
        QTest::mouseClick(valor, Qt::LeftButton);
        ts.messages().clear();
        const quint64 statements = conn().statementCount();
        QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
        if (QLatin1String(c.how) == QLatin1String("keys")) {
            testsupport::typeAsClerk(valor, c.typed, ts.messages());
        } else {
            QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
        if (c.shown)
            EXPECT_EQ(valor->text(), QString::fromUtf8(c.shown));
        QTest::mouseClick(other, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(conn().statementCount(), statements) << "typing asks the database nothing";
        if (c.told) {
            EXPECT_EQ(ts.messages().count() >= 1 ? ts.messages().lastText() : QString(), *c.told);
        } else {
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        }
        qy.post();
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QString::fromUtf8(c.stored));
    }

    // The same words in the user's language.
    ts.session().translator().setLanguage(1);
    qy.edit();
    QTest::mouseClick(valor, Qt::LeftButton);
    ts.messages().clear();
    QApplication::clipboard()->setText(QStringLiteral("1,234.56"));
    QTest::keyClick(valor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Invalid amount. Type the amount as 1.234,56."));
    ts.session().translator().setLanguage(0);
    qy.cancel();
}

// A box that shows more decimals than the cents (a rate) reads dots and no
// comma as the thousands an amount box reads them as, never meant there: it
// refuses them in words naming the form meant, on leaving the box or at a
// post (which stops, the text left to mend), and shows the value held before
// again once left. The keypad's decimal key types the comma; a dot with other
// than three digits after it, and thousands with a comma, are taken.
TEST_F(DBControlsTest, RateBoxRefusesDotsReadAsThousands)
{
    addThreeRows();
    QWidget window;
    auto* taxa = new DBEdit(&window);
    taxa->setDataSource(&ds);
    taxa->setDataField(QStringLiteral("Fr_Valor"));
    taxa->setDisplayFormat(QStringLiteral("###,###,##0.000000"));
    auto* other = new QLineEdit(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(taxa);
    box->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    qy.open();
    const auto told = [](const char* form) {
        return QStringLiteral("Valor inválido. Use a vírgula como separador decimal. Digite o valor na forma %1.")
            .arg(QLatin1String(form));
    };
    const struct {
        const char* typed; // 'k': the keypad's decimal key
        const char* stored;
        const char* form; // named in the refusal, if any
    } cases[] = {
        {"5k125", "5,125", nullptr},       {"5,125", "5,125", nullptr},  {"1.000,5", "1000,5", nullptr},
        {"5.12", "5,12", nullptr},         {"5.125", "1,5", "5,125"},    {"1.200", "1,5", "1,200"},
        {"1.234.567", "1,5", "1.234,567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qy.edit();
        qy.fieldByName(QStringLiteral("Fr_Valor")).setAsFloat(1.5);
        QTest::mouseClick(taxa, Qt::LeftButton);
        QTest::keyClick(taxa, Qt::Key_A, Qt::ControlModifier);
        ts.messages().clear();
        testsupport::typeAsClerk(taxa, c.typed, ts.messages());
        EXPECT_EQ(ts.messages().count(), 0) << "told once the box is left";
        QTest::mouseClick(other, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (c.form) {
            EXPECT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), told(c.form));
            EXPECT_EQ(taxa->text(), QStringLiteral("1,500000")) << "the value held before";
        } else {
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        }
        qy.post();
        EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QString::fromUtf8(c.stored));
    }

    // A post with the text still in the box stops; mended, it saves.
    qy.edit();
    taxa->setFocus();
    taxa->selectAll();
    QTest::keyClicks(taxa, QStringLiteral("5.125"));
    ts.messages().clear();
    EXPECT_THROW(qy.post(), SilentAbort);
    EXPECT_EQ(qy.state(), DsState::Edit);
    QCoreApplication::processEvents();
    EXPECT_EQ(ts.messages().lastText(), told("5,125"));
    EXPECT_EQ(taxa->text(), QStringLiteral("5.125")) << "kept in the box to mend";
    EXPECT_TRUE(taxa->hasFocus());
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QStringLiteral("1,5"));
    taxa->selectAll();
    QTest::keyClick(taxa, Qt::Key_5);
    QTest::keyClick(taxa, Qt::Key_Comma, Qt::KeypadModifier); // a keypad that sends ","
    QTest::keyClicks(taxa, QStringLiteral("125"));
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Valor")), QStringLiteral("5,125"));
}

TEST_F(DBControlsTest, EditCaseAndMaximumLength)
{
    addThreeRows();
    auto nome = edit(QStringLiteral("Fr_Nome"));
    auto valor = edit(QStringLiteral("Fr_Valor"));
    EXPECT_EQ(nome->maxLength(), 32767) << "no field yet";
    qy.open();
    EXPECT_EQ(nome->maxLength(), 20) << "the column's size";
    EXPECT_EQ(valor->maxLength(), 32767) << "a number has no size";

    nome->setCharCase(DBEdit::Upper);
    qy.edit();
    nome->selectAll();
    typeInto(*nome, QStringLiteral("itaquaquecetuba paulista")); // 24 characters
    EXPECT_EQ(nome->text(), QStringLiteral("ITAQUAQUECETUBA PAUL"));
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Nome")), QStringLiteral("ITAQUAQUECETUBA PAUL"));
}

TEST_F(DBControlsTest, ScreenMaximumLengthOutlastsTheField)
{
    addThreeRows();
    auto nome = edit(QStringLiteral("Fr_Nome"));
    nome->setMaxLength(5);
    qy.open();
    qy.next();
    qy.close();
    qy.open();
    EXPECT_EQ(nome->maxLength(), 5);
    qy.edit();
    nome->setCharCase(DBEdit::Lower);
    nome->setText(QStringLiteral("ITAPEVI"));
    EXPECT_EQ(nome->text(), QStringLiteral("itape"));
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Nome")), QStringLiteral("itape"));
}

TEST_F(DBControlsTest, FieldTextReadsValuesAsTheFieldDoes)
{
    addThreeRows();
    conn().exec(QStringLiteral("UPDATE T_Frete SET Fr_Hora = :h WHERE Fr_Codigo = 1"),
                {{QStringLiteral("h"), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 5))}});
    conn().exec(QStringLiteral("UPDATE T_Frete SET Fr_Hora = :h WHERE Fr_Codigo = 2"),
                {{QStringLiteral("h"), QDateTime(QDate(2024, 3, 6), QTime(0, 0))}});
    qy.open();
    int rows = 0;
    for (; !qy.eof(); qy.next(), ++rows) {
        for (int f = 0; f < qy.fieldCount(); ++f) {
            const Field field = qy.field(f);
            EXPECT_EQ(ui::fieldText(field.value(), field.type()), field.asString())
                << field.name().toStdString() << " row " << rows;
        }
    }
    EXPECT_EQ(rows, 3);
    qy.first();
    EXPECT_EQ(ui::fieldText(qy.fieldByName(QStringLiteral("Fr_Hora")).value(), FieldType::DateTime,
                            QStringLiteral("dd/MM/yyyy HH:mm")),
              QStringLiteral("05/03/2024 14:30"));
}

// ---------------------------------------------------------------- DBGrid

TEST_F(DBControlsTest, GridOverALargeResultShowsFirstRowsWithoutFetchingAll)
{
    addManyRows(5000);
    qy.open();
    DBGrid grid;
    grid.resize(500, 300);
    grid.setDataSource(&ds);
    EXPECT_LT(qy.fetchedCount(), 5000);
    grid.show();
    QApplication::processEvents();
    const int first = qy.fetchedCount();
    EXPECT_LT(first, 5000) << "showing the grid fetches no more than it shows";
    EXPECT_EQ(grid.model()->rowCount(), first);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("Cidade 1"));
    EXPECT_TRUE(grid.model()->canFetchMore(QModelIndex()));

    // Scrolling to the end asks for the next chunk only.
    grid.scrollToBottom();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(qy.fetchedCount(), first);
    EXPECT_LT(qy.fetchedCount(), 5000);
    EXPECT_EQ(grid.model()->rowCount(), qy.fetchedCount());

    while (grid.model()->canFetchMore(QModelIndex()))
        grid.model()->fetchMore(QModelIndex());
    EXPECT_EQ(grid.model()->rowCount(), 5000);
    EXPECT_TRUE(qy.fetchedAll());
    EXPECT_EQ(grid.model()->index(4999, 1).data().toString(), QStringLiteral("Cidade 5000"));
}

TEST_F(DBControlsTest, GridRowAndQueryRowFollowEachOther)
{
    addManyRows(1000);
    qy.open();
    DBGrid grid;
    grid.resize(500, 300);
    grid.setDataSource(&ds);
    auto nome = edit(QStringLiteral("Fr_Nome"));
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 0) << "the query's first row";

    clickRow(grid, 3);
    EXPECT_EQ(qy.recNo(), 3);
    EXPECT_EQ(nome->text(), QStringLiteral("Cidade 4"));
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);

    // Keys move the query too.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(qy.recNo(), 4);

    // The query moves; the grid follows, beyond the rows it had shown.
    const struct {
        const char* how;
        std::function<void()> move;
        int row;
    } moves[] = {
        {"locate", [&] { ASSERT_TRUE(qy.locate(QStringLiteral("Fr_Nome"), {QStringLiteral("Cidade 777")})); }, 776},
        {"prior", [&] { qy.prior(); }, 775},
        {"first", [&] { qy.first(); }, 0},
        {"next", [&] { qy.next(); }, 1},
        {"last", [&] { qy.last(); }, 999},
    };
    for (const auto& m : moves) {
        m.move();
        EXPECT_EQ(qy.recNo(), m.row) << m.how;
        EXPECT_EQ(grid.currentIndex().row(), m.row) << m.how;
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1) << m.how;
        EXPECT_EQ(selected.front().row(), m.row) << m.how;
        EXPECT_GT(grid.model()->rowCount(), m.row) << m.how;
    }

    // An edit shows in the grid's row; a posted insert adds a row.
    qy.moveTo(2);
    qy.edit();
    nome->setText(QStringLiteral("Mudada"));
    EXPECT_EQ(grid.model()->index(2, 1).data().toString(), QStringLiteral("Mudada"));
    qy.post();
    qy.append();
    qy.fieldByName(QStringLiteral("Fr_Codigo")).setAsInteger(5000);
    qy.fieldByName(QStringLiteral("Fr_Nome")).setAsString(QStringLiteral("Nova"));
    qy.post();
    EXPECT_EQ(grid.model()->rowCount(), 1001);
    EXPECT_EQ(grid.currentIndex().row(), 1000);
    EXPECT_EQ(grid.model()->index(1000, 1).data().toString(), QStringLiteral("Nova"));

    qy.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.model()->columnCount(), 0) << "field columns go with the query";
}

// While a list's rows are exported the grid is held: it keeps showing the
// rows it had (none of them read or measured again when the export ends,
// however many the user had fetched) and follows none of the query's moves;
// afterwards it shows the rows fetched meanwhile and stands on the query's
// row. A query reopened meanwhile shows at once.
TEST_F(DBControlsTest, GridHeldByAListExportKeepsItsRowsAndFollowsAfter)
{
    addManyRows(1000);
    const struct {
        const char* how;
        bool fetchAllFirst;  // the user went to the list's end before the export
        std::function<void()> during;
        excel::RowAfter after;
        int rowAfter;
        bool reopens;
    } cases[] = {
        {"walked, back to the first row", true, [&] { for (qy.first(); !qy.eof(); qy.next()) {} },
         excel::RowAfter::First, 0, false},
        {"rows fetched meanwhile", false, [&] { qy.last(); }, excel::RowAfter::Stays, 999, false},
        {"reopened meanwhile", true, [&] { qy.close(); qy.open(); }, excel::RowAfter::Stays, 0, true},
    };
    for (const auto& c : cases) {
        qy.close();
        qy.open();
        DBGrid grid;
        grid.resize(500, 300);
        grid.setDataSource(&ds);
        grid.show();
        QApplication::processEvents();
        if (c.fetchAllFirst)
            ASSERT_TRUE(qy.locate(QStringLiteral("Fr_Nome"), {QStringLiteral("Cidade 777")})) << c.how;
        const int shown = grid.model()->rowCount();
        const int row = grid.currentIndex().row();
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelAboutToBeReset);
        {
            excel::ListExport exporta({nullptr, nullptr, &grid, &qy, c.after});
            EXPECT_EQ(grid.model()->rowCount(), shown) << c.how << ": the rows stay in view";
            c.during();
            if (!c.reopens) {
                EXPECT_EQ(grid.model()->rowCount(), shown) << c.how;
                EXPECT_EQ(grid.currentIndex().row(), row) << c.how << ": the grid follows no move";
            } else {
                EXPECT_EQ(grid.model()->rowCount(), qy.fetchedCount()) << c.how;
            }
        }
        EXPECT_EQ(resets.isEmpty(), !c.reopens) << c.how << ": a row shown is read again only for a new result";
        EXPECT_EQ(grid.model()->rowCount(), qy.fetchedCount()) << c.how;
        EXPECT_EQ(qy.recNo(), c.rowAfter) << c.how;
        EXPECT_EQ(grid.currentIndex().row(), c.rowAfter) << c.how;
        EXPECT_EQ(grid.model()->index(c.rowAfter, 1).data().toString(),
                  QStringLiteral("Cidade %1").arg(c.rowAfter + 1))
            << c.how;
    }
}

// A grid that lets the user pick several rows behaves as any desktop list:
// Ctrl+click toggles one row and keeps the others, Shift+click adds the rows
// from the last row clicked, a plain click picks one row; the query follows the
// row clicked.
TEST_F(DBControlsTest, MultiSelectionGridTogglesWithCtrlAndExtendsWithShift)
{
    addManyRows(12);
    qy.open();
    DBGrid grid;
    grid.resize(500, 400);
    grid.setDataSource(&ds);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.show();
    QApplication::processEvents();

    const auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect r = grid.visualRect(grid.model()->index(row, 0));
        ASSERT_TRUE(r.isValid()) << "row " << row << " is not on screen";
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, r.center());
    };
    const auto selected = [&] {
        std::vector<int> rows;
        for (const QModelIndex& i : grid.selectionModel()->selectedRows())
            rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const struct {
        int row;
        Qt::KeyboardModifiers mods;
        std::vector<int> after;
    } clicks[] = {
        {2, Qt::NoModifier, {2}},
        {5, Qt::ControlModifier, {2, 5}},
        {7, Qt::ControlModifier, {2, 5, 7}},
        {5, Qt::ControlModifier, {2, 7}},
        {9, Qt::ShiftModifier, {2, 5, 6, 7, 8, 9}},
        {1, Qt::ControlModifier, {1, 2, 5, 6, 7, 8, 9}},
        {4, Qt::NoModifier, {4}},
    };
    for (const auto& c : clicks) {
        click(c.row, c.mods);
        EXPECT_EQ(selected(), c.after) << "click on " << c.row << " with " << int(c.mods);
        EXPECT_EQ(qy.recNo(), c.row);
        EXPECT_EQ(grid.currentIndex().row(), c.row);
    }
}

TEST_F(DBControlsTest, GridClickPostsTheRowBeingEditedFirst)
{
    addThreeRows();
    qy.beforePost = [](Query& q) {
        if (q.fieldByName(QStringLiteral("Fr_Nome")).asString().isEmpty())
            throw DbError(QStringLiteral("Informe o nome"));
    };
    qy.open();
    DBGrid grid;
    grid.resize(500, 300);
    grid.setDataSource(&ds);
    auto nome = edit(QStringLiteral("Fr_Nome"));
    grid.show();
    QApplication::processEvents();

    // A post that fails keeps the row being edited and the grid on it.
    qy.edit();
    nome->setText(QString());
    clickRow(grid, 2);
    QApplication::processEvents();
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Informe o nome"));
    EXPECT_EQ(qy.state(), DsState::Edit);
    EXPECT_EQ(qy.recNo(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);

    nome->setText(QStringLiteral("Santos SP"));
    clickRow(grid, 2);
    EXPECT_EQ(qy.state(), DsState::Browse);
    EXPECT_EQ(qy.recNo(), 2);
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Nome")), QStringLiteral("Santos SP"));

    // A row being inserted goes in before the grid moves.
    qy.insert();
    qy.fieldByName(QStringLiteral("Fr_Codigo")).setAsInteger(20);
    nome->setText(QStringLiteral("Itu"));
    clickRow(grid, 0);
    QApplication::processEvents();
    EXPECT_EQ(qy.state(), DsState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(qy.recNo(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(nome->text(), QStringLiteral("Santos SP"));
    EXPECT_EQ(stored(20, QStringLiteral("Fr_Nome")), QStringLiteral("Itu"));
    EXPECT_EQ(ts.messages().count(), 1);
}

TEST_F(DBControlsTest, GridColumnsFormatsAndColours)
{
    addThreeRows();
    qy.open();
    DBGrid grid;
    grid.setDataSource(&ds);

    // Without a column list: every field, titled by its name.
    ASSERT_EQ(grid.model()->columnCount(), qy.fieldCount());
    for (int c = 0; c < qy.fieldCount(); ++c)
        EXPECT_EQ(grid.model()->headerData(c, Qt::Horizontal).toString(), qy.field(c).name());

    auto negativeRed = [](Query& q, int row) {
        return q.valueAt(row, q.fieldIndex(QStringLiteral("Fr_Valor"))).toDouble() < 0 ? QColor(Qt::red) : QColor();
    };
    grid.setColumns({
        {QStringLiteral("Fr_Nome"), QStringLiteral("Cidade"), 150, QString(), nullptr, nullptr},
        {QStringLiteral("Fr_Valor"), QStringLiteral("Valor"), 90, QStringLiteral("###,###,##0.00"), negativeRed, nullptr},
        {QStringLiteral("Fr_Valor"), QStringLiteral("Bruto"), 0, QString(), nullptr, nullptr},
        {QStringLiteral("Fr_Data"), QStringLiteral("Data"), 0, QString(), nullptr, nullptr},
        {QStringLiteral("Fr_Data"), QStringLiteral("Mês"), 0, QStringLiteral("MM/yyyy"), nullptr, nullptr},
        {QStringLiteral("Fr_Ativo"), QStringLiteral("Ativo"), 0, QString(), nullptr, nullptr},
        {QStringLiteral("Fr_Ativo"), QStringLiteral("Ativa?"), 0, QStringLiteral("Sim;Não"), nullptr, nullptr},
        {QStringLiteral("Fr_Qtde"), QStringLiteral("Qtde"), 0, QStringLiteral("#,##0"), nullptr,
         [](Query&, int row) { return row == 1 ? QColor(Qt::yellow) : QColor(); }},
        {QStringLiteral("Fr_Sumiu"), QStringLiteral("Sem campo"), 0, QString(), nullptr, nullptr},
    });
    const QStringList titles = {"Cidade", "Valor", "Bruto", "Data", "Mês", "Ativo", "Ativa?", "Qtde", "Sem campo"};
    const QStringList rows[] = {
        {"Santos", "1.234,50", "1234,5", "05/03/2024", "03/2024", "True", "Sim", "7", ""},
        {"Campinas", "-80,25", "-80,25", "31/12/2023", "12/2023", "False", "Não", "0", ""},
        {"Sorocaba", "", "", "", "", "", "", "", ""},
    };
    QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->columnCount(), titles.size());
    ASSERT_EQ(m->rowCount(), 3);
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), titles[c]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(m->index(r, c).data().toString(), rows[r][c]) << "row " << r << " " << titles[c].toStdString();

    EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(m->index(0, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->index(1, 7).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(m->index(0, 7).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) << "numbers";
    EXPECT_TRUE(m->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

    EXPECT_EQ(grid.columnWidth(0), 150);
    EXPECT_EQ(grid.columnWidth(1), 90);
    qy.close();
    qy.open();
    EXPECT_EQ(m->columnCount(), titles.size()) << "a column list outlives the query";
    EXPECT_EQ(grid.columnWidth(0), 150) << "widths come back after the query reopens";

    // Cells are read-only, one whole row at a time.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
}

// A list shows a date only when it is set: NULL, the empty date (01/01/1900)
// and the old zero date (30/12/1899) stored give an empty cell whatever the
// column's format, a date-time among them; the first set day and any later
// one show as "dd/MM/yyyy".
TEST_F(DBControlsTest, GridLeavesAnUnsetDateEmpty)
{
    const struct {
        QVariant data;
        QVariant hora;
        QStringList celulas; // Data, Data dd/MM/yyyy, Mês, Hora
    } casos[] = {
        {QVariant(), QVariant(), {"", "", "", ""}},
        {QDate(1900, 1, 1), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), {"", "", "", ""}},
        {QDate(1899, 12, 30), QDateTime(QDate(1899, 12, 30), QTime(0, 0)), {"", "", "", ""}},
        {QDate(1899, 12, 30), QDateTime(QDate(1899, 12, 30), QTime(14, 30)), {"", "", "", ""}},
        {QDate(1900, 1, 2), QDateTime(QDate(1900, 1, 2), QTime(0, 0)), {"02/01/1900", "02/01/1900", "01/1900", "02/01/1900"}},
        {QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(14, 30)),
         {"05/03/2024", "05/03/2024", "03/2024", "05/03/2024 14:30:00"}},
    };
    int code = 0;
    for (const auto& c : casos)
        conn().exec(QStringLiteral("INSERT INTO T_Frete (Fr_Codigo, Fr_Data, Fr_Hora) VALUES (:c, :d, :h)"),
                    {{QStringLiteral("c"), ++code}, {QStringLiteral("d"), c.data}, {QStringLiteral("h"), c.hora}});
    qy.open();
    DBGrid grid;
    grid.setDataSource(&ds);
    grid.setColumns({ui::gridColumn(QStringLiteral("Fr_Data"), QStringLiteral("Data"), 0),
                     ui::gridColumn(QStringLiteral("Fr_Data"), QStringLiteral("Data"), 0, QStringLiteral("dd/MM/yyyy")),
                     ui::gridColumn(QStringLiteral("Fr_Data"), QStringLiteral("Mês"), 0, QStringLiteral("MM/yyyy")),
                     ui::gridColumn(QStringLiteral("Fr_Hora"), QStringLiteral("Hora"), 0)});
    QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->rowCount(), int(std::size(casos)));
    for (int r = 0; r < m->rowCount(); ++r)
        for (int col = 0; col < m->columnCount(); ++col)
            EXPECT_EQ(m->index(r, col).data().toString(), casos[r].celulas[col]) << "row " << r << " column " << col;
}

// A date or a time is never cut whatever width the screen designed ("17/12/2..."
// in a column of 70): the column takes the width its widest value needs, in
// the column's own font; a wider design stays, a text column fits its rows
// too, and amounts keep their designed width.
TEST_F(DBControlsTest, GridDateColumnsShowTheirWholeDate)
{
    addThreeRows();
    conn().exec(QStringLiteral("UPDATE T_Frete SET Fr_Hora = :h"),
                {{QStringLiteral("h"), QDateTime(QDate(2025, 12, 17), QTime(23, 58, 40))}});
    qy.open();
    DBGrid grid;
    grid.resize(900, 300);
    grid.setDataSource(&ds);
    const struct {
        const char* field;
        int designed;
        const char* format;
        bool bold;
        bool fitsData; // false: the designed width stays whatever data it cuts
    } cases[] = {
        {"Fr_Data", 40, "dd/MM/yyyy", false, true},
        {"Fr_Data", 40, "dd/MM/yyyy", true, true},
        {"Fr_Hora", 60, "dd/MM/yyyy HH:mm:ss", false, true},
        {"Fr_Data", 0, "", false, true},
        {"Fr_Data", 300, "dd/MM/yyyy", false, true},
        {"Fr_Nome", 40, "", false, true}, // a text fits its rows too
        {"Fr_Valor", 40, "###,###,##0.00", false, false},
    };
    std::vector<GridColumn> columns;
    for (const auto& c : cases) {
        GridColumn g = ui::gridColumn(QLatin1String(c.field), QLatin1String(c.field), c.designed, QLatin1String(c.format));
        g.bold = c.bold;
        columns.push_back(g);
    }
    grid.setColumns(columns);
    grid.show();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after the query reopened" : "as opened");
        for (int c = 0; c < int(std::size(cases)); ++c) {
            SCOPED_TRACE(c);
            const int shown = grid.columnWidth(c);
            EXPECT_GE(shown, cases[c].designed);
            if (cases[c].fitsData)
                EXPECT_GE(shown, static_cast<QAbstractItemView&>(grid).sizeHintForColumn(c)) << "a cell of the column is cut";
            else // as designed, or as wide as its title
                EXPECT_EQ(shown, std::max(cases[c].designed, grid.horizontalHeader()->sectionSizeHint(c)));
        }
        EXPECT_EQ(grid.columnWidth(4), 300);
        qy.close();
        qy.open();
    }
}

TEST_F(DBControlsTest, GridTitlesFollowTheLanguage)
{
    addThreeRows();
    i18n::Dictionary dictionary;
    dictionary.add(QStringLiteral("Cidade"), QStringLiteral("City"), QStringLiteral("Ciudad"));
    dictionary.add(QStringLiteral("Valor"), QStringLiteral("Amount"), QStringLiteral("Importe"));
    i18n::Translator translator;
    translator.setDictionary(&dictionary);

    QDialog form;
    auto* grid = new DBGrid(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(grid);
    grid->setDataSource(&ds);
    std::vector<GridColumn> columns(3);
    columns[0].field = QStringLiteral("Fr_Nome");
    columns[0].title = QStringLiteral("Cidade");
    columns[1].field = QStringLiteral("Fr_Valor");
    columns[1].title = QStringLiteral("Valor");
    columns[2].field = QStringLiteral("Fr_Qtde");
    columns[2].title = QStringLiteral("Qtde");
    grid->setColumns(columns);
    translator.registerForm(&form); // as a screen does when created, query still closed

    auto titles = [&] {
        QStringList t;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            t << grid->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    translator.setLanguage(i18n::Dictionary::English);
    EXPECT_EQ(titles(), QStringList({"City", "Amount", "Qtde"}));
    qy.open();
    EXPECT_EQ(titles(), QStringList({"City", "Amount", "Qtde"})) << "opening the query keeps them";
    translator.setLanguage(i18n::Dictionary::Spanish);
    EXPECT_EQ(titles(), QStringList({"Ciudad", "Importe", "Qtde"}));
    translator.setLanguage(i18n::Dictionary::Portuguese);
    EXPECT_EQ(titles(), QStringList({"Cidade", "Valor", "Qtde"}));
}

// A column is never narrower than its title, whatever width it was designed
// with: in bold, and in a language whose word is longer.
TEST_F(DBControlsTest, GridTitlesAreNeverCut)
{
    addThreeRows();
    i18n::Dictionary dictionary;
    dictionary.add(QStringLiteral("Qtde"), QStringLiteral("Quantity shipped"), QStringLiteral("Cantidad"));
    i18n::Translator translator;
    translator.setDictionary(&dictionary);
    QDialog form;
    auto* grid = new DBGrid(&form);
    (new QVBoxLayout(&form))->addWidget(grid);
    grid->setDataSource(&ds);
    std::vector<GridColumn> columns(2);
    columns[0].field = QStringLiteral("Fr_Nome");
    columns[0].title = QStringLiteral("Status");
    columns[0].width = 20;
    columns[1].field = QStringLiteral("Fr_Qtde");
    columns[1].title = QStringLiteral("Qtde");
    columns[1].width = 40;
    grid->setColumns(columns);
    translator.registerForm(&form);
    qy.open();
    grid->setTitleStyle(Qt::darkBlue, true);
    const auto inteiros = [&](const char* caso) {
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << caso << " column " << c;
    };
    inteiros("bold");
    translator.setLanguage(i18n::Dictionary::English);
    inteiros("English");
    EXPECT_GT(grid->columnWidth(1), 40);
}

} // namespace

// ---------------------------------------------------------------- DBLookupCombo

// The box offers the list's rows by name and shows the row whose key the
// field holds; a choice writes the key only while the row is being changed;
// the list is read again when its query is reopened.
TEST_F(DBControlsTest, LookupComboShowsAndWritesTheKey)
{
    addThreeRows();
    Query lista(&conn());
    lista.SQL << QStringLiteral("SELECT Fr_Codigo, Fr_Nome FROM T_Frete WHERE Fr_Codigo > 1 ORDER BY Fr_Nome");
    DataSource dsLista(&lista);
    lista.open();
    qy.open(); // row 1: Fr_Qtde = 7, no such key in the list
    ui::DBLookupCombo box;
    box.setDataSource(&ds);
    box.setDataField(QStringLiteral("Fr_Qtde"));
    box.setListSource(&dsLista, QStringLiteral("Fr_Codigo"), QStringLiteral("Fr_Nome"));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Campinas"));
    EXPECT_EQ(box.keyAt(1).toInt(), 3);
    EXPECT_EQ(box.currentIndex(), -1);

    emit box.activated(1); // browsing: nothing is written
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Qtde")).asInteger(), 7);
    EXPECT_EQ(box.currentIndex(), -1);

    qy.edit();
    box.setCurrentIndex(1);
    emit box.activated(1);
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Fr_Qtde")).asInteger(), 3);
    qy.post();
    EXPECT_EQ(stored(1, QStringLiteral("Fr_Qtde")), QStringLiteral("3"));
    EXPECT_EQ(box.currentText(), QStringLiteral("Sorocaba"));
    qy.next(); // row 2: Fr_Qtde = 0
    EXPECT_EQ(box.currentIndex(), -1);

    lista.close();
    EXPECT_EQ(box.count(), 0);
    lista.SQL = QStringList{QStringLiteral("SELECT Fr_Codigo, Fr_Nome FROM T_Frete ORDER BY Fr_Codigo")};
    lista.open();
    EXPECT_EQ(box.count(), 3);
}
