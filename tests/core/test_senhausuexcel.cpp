// The users to a workbook: the ticked columns in their fixed order, the
// profile always, the first 40 rights on request; read back from the saved file.
#include "support/Python.h"
#include "support/StreamedExport.h"
#include "support/TestSession.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "users/U_SenhaUsuExcel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using testsupport::TestSession;

namespace {


// Drives TF_SenhaUsuExcel against the database of a test session and checks the workbook cell by
// cell. Users go in by SQL and the form's boxes are ticked. export_ then reopens the users query,
// clicks the export button and reads the saved file back as JSON, in which the small helpers look
// cells up by address. Rows must therefore be inserted before export_ runs. The streaming test
// skips the file: it opens the query itself and calls MontaPlanilha directly.
class SenhaUsuExcelTest : public ::testing::Test {
protected:
    SenhaUsuExcelTest()
    {
        ts.loginStores();
        folder = ts.folder() + u"/exports"_s;
        // The folder is only named here, not created. The last test counts on that when it puts a
        // plain file at this path.
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
    }

    db::Connection& conn() { return ts.session().connection(); }

    // Text is bound as UTF-8 so that accents survive. An empty perfil goes in as an empty string,
    // not as a null one.
    void user(int codigo, const char* nome, const char* cidade, int idioma, const char* perfil)
    {
        conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_Cidade, Sen_Idioma, Sen_PerfilNome_Truck) "
                      u"VALUES (:c, :n, :ci, :i, :p)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, QString::fromUtf8(nome)}, {u"ci"_s, QString::fromUtf8(cidade)}, {u"i"_s, idioma}, {u"p"_s, QString::fromUtf8(perfil)}});
    }

    // Exports the users query in its order, as the authorisation screen does.
    QJsonObject export_(TF_SenhaUsuExcel& f)
    {
        // Closed and opened again, so that rows inserted since the last open are in the result.
        db::Query& q = ts.session().geral().qySenha;
        q.close();
        q.open();
        // Read after the reopen, so the count matches the rows about to be exported.
        f.EdQte->setText(QString::number(q.recordCount()));
        f.SB_ExcelClick();
        const QStringList files = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
        // The file is found by its extension alone. None, or more than one, gives an empty object,
        // which a caller can tell by isEmpty().
        if (files.size() != 1)
            return {};
        const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + files.first()).value(u"cells"_s).toObject();
        // Removed so that another export in the same test would again find exactly one file.
        QFile::remove(folder + u"/"_s + files.first());
        return cells;
    }

    // An address or attribute that is not in the dump gives an undefined value rather than an
    // error, so a wrong address looks the same as an empty cell.
    static QJsonValue at(const QJsonObject& cells, const char* address, const char* what = "value")
    {
        return cells.value(QString::fromUtf8(address)).toObject().value(QString::fromUtf8(what));
    }
    static QString value(const QJsonObject& cells, const char* address) { return at(cells, address).toString(); }
    // A null cell and a cell absent from the dump both count as empty; a cell holding an empty
    // string does not.
    static bool empty(const QJsonObject& cells, const char* address)
    {
        const QJsonValue v = at(cells, address);
        return v.isNull() || v.isUndefined();
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(SenhaUsuExcelTest, AtLeastOneInformationBoxMustBeTicked)
{
    TF_SenhaUsuExcel f;
    f.CB_Nivel->setChecked(true); // the rights alone do not count
    f.SB_ExcelClick();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Opção"_s);
    // A folder that does not exist lists no entries either, so this holds whether or not the form
    // made it.
    EXPECT_TRUE(QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files).isEmpty());
    EXPECT_TRUE(f.SB_Excel->isEnabled());
}

// Three ticked columns fill B to D and the profile takes E, so right n stands in column n + 5:
// right 1 in F, right 3 in H, right 40 in AS (column 45). Right 41 would be AT, which must stay
// empty.
TEST_F(SenhaUsuExcelTest, TickedColumnsInTheirOrderThenTheProfileThenTheRights)
{
    user(1, "ANA", "SANTOS", 2, "GERENTE");
    // The counterpart of ANA: a language code without a name, a birthday but no rights row.
    user(2, "BETO", "CAMPINAS", 7, "");
    // Right 3 is stored as not held and must give an empty cell; right 41 is held and must still
    // get no column.
    conn().exec(u"INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel1, Nivel3, Nivel40, Nivel41) "
                  u"VALUES (1, 1, 1, 0, 1, 1)"_s);
    conn().exec(u"INSERT INTO Email (Em_Codigo, Em_NomeTabela, Em_CodCliente, Em_Aniversario) "
                  u"VALUES (1, 'Senhas', 2, :d)"_s,
                {{u"d"_s, QDate(1980, 7, 9)}});

    TF_SenhaUsuExcel f;
    // Ticked in another order than the workbook's.
    f.CB_Aniv->setChecked(true);
    f.CB_Idioma->setChecked(true);
    f.CB_Usuario->setChecked(true);
    f.CB_Nivel->setChecked(true);
    const QJsonObject cells = export_(f);
    // Stops here when no single file was saved, since the checks for empty cells below would pass
    // on an empty dump.
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();

    EXPECT_EQ(value(cells, "B1"), u"GRUPO TAVRO"_s);
    EXPECT_EQ(at(cells, "B1", "colour").toString(), u"FF0000"_s);
    const char* headers[][2] = {{"A3", "."},        {"B3", "Usuário"}, {"C3", "Idioma"}, {"D3", "Aniversário"},
                                {"E3", "Perfil"},   {"F3", "1"},       {"AS3", "40"}};
    for (const auto& h : headers)
        EXPECT_EQ(value(cells, h[0]), QString::fromUtf8(h[1])) << h[0];
    EXPECT_TRUE(empty(cells, "AT3")) << "rights 41 to 100 stay out";
    EXPECT_TRUE(at(cells, "B3", "bold").toBool());
    EXPECT_EQ(at(cells, "B3", "colour").toString(), u"0000FF"_s);

    // Users in the query's order (by name); column A stays empty.
    EXPECT_TRUE(empty(cells, "A4"));
    EXPECT_EQ(value(cells, "B4"), u"ANA"_s);
    EXPECT_EQ(value(cells, "C4"), u"Inglês"_s);
    EXPECT_TRUE(empty(cells, "D4")) << "no contact row: no birthday";
    EXPECT_EQ(value(cells, "E4"), u"GERENTE"_s);
    // "@" is Excel's text format, which keeps a cell from being taken for a number or a date.
    EXPECT_EQ(at(cells, "E4", "format").toString(), u"@"_s);
    EXPECT_EQ(value(cells, "F4"), u"OK"_s);
    EXPECT_TRUE(empty(cells, "H4")) << "right 3 is not held";
    EXPECT_EQ(value(cells, "AS4"), u"OK"_s);
    EXPECT_TRUE(empty(cells, "AT4"));

    EXPECT_EQ(value(cells, "B5"), u"BETO"_s);
    EXPECT_TRUE(empty(cells, "C5")) << "an unknown language writes nothing";
    // Day before month, without the year: 9 July 1980 becomes 09/07.
    EXPECT_EQ(value(cells, "D5"), u"09/07"_s);
    for (const char* c : {"F5", "AS5"})
        EXPECT_TRUE(empty(cells, c)) << "a user without a rights row gets empty right cells";
    EXPECT_TRUE(empty(cells, "B6"));
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_TRUE(f.SB_Excel->isEnabled());
}

// The sheet the button streams is the sheet saved whole, cell for cell; the
// birthdays and rights read two users at a time stay each on its own row.
TEST_F(SenhaUsuExcelTest, StreamedSheetIsTheWholeOne)
{
    user(1, "ANA", "SANTOS", 2, "GERENTE");
    user(2, "BETO", "CAMPINAS", 1, "");
    user(3, "CARLA", "RIO", 3, "CAIXA");
    // CodSenha is the second value: the rows belong to users 1 and 3, and BETO between them has
    // none. A shift by one row would show.
    conn().exec(u"INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel1, Nivel2) VALUES (1, 1, 1, 0), (2, 3, 0, 1)"_s);
    // The second row carries BETO's code but another table name, so it must not give him a
    // birthday.
    conn().exec(u"INSERT INTO Email (Em_Codigo, Em_NomeTabela, Em_CodCliente, Em_Aniversario) "
                  u"VALUES (1, 'Senhas', 3, :d), (2, 'Cliente', 2, :d)"_s,
                {{u"d"_s, QDate(1980, 7, 9)}});
    db::Query& q = ts.session().geral().qySenha;
    q.close();
    q.open();
    TF_SenhaUsuExcel f;
    f.CB_Usuario->setChecked(true);
    f.CB_Aniv->setChecked(true);
    f.CB_Nivel->setChecked(true);
    testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
        f.MontaPlanilha(s);
        // The headers stand in row 3 and the three users in rows 4 to 6.
        EXPECT_EQ(s.lastRow(), 6);
        // Cells are read back only from the whole sheet; the row count above is checked for a
        // streaming one too.
        if (s.workbook().streaming())
            return;
        // Name, birthday, profile, rights 1 and 2 of each user.
        const QStringList linhas[] = {{u"ANA"_s, QString(), u"GERENTE"_s, u"OK"_s, QString()},
                                      {u"BETO"_s, QString(), QString(), QString(), QString()},
                                      {u"CARLA"_s, u"09/07"_s, u"CAIXA"_s, QString(), u"OK"_s}};
        // The offsets lead to B4: r = 2, c = 1 is C6, CARLA's birthday.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(s.value(r + 4, c + 2).toString(), linhas[r][c]) << r << c;
    });
}

TEST_F(SenhaUsuExcelTest, CaptionsFollowTheLanguageAndAFailureLeavesTheScreenUsable)
{
    // Set before the form is built, so that its captions can follow the language.
    ts.session().constantes().EdTraducao = u"2"_s;
    TF_SenhaUsuExcel f;
    ts.screens().add<TF_SenhaUsuExcel>([](TF_SenhaUsuExcel& s) {
        EXPECT_EQ(s.CB_Nivel->text(), u"Access Level"_s);
        return 0;
    });
    // The script registered above checks the caption when the form is shown.
    ui::showModal(f);

    user(1, "ANA", "SANTOS", 1, "");
    // The export folder cannot be made: a file stands where it should be.
    QFile block(folder);
    // Opening for writing creates the file that blocks the folder.
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    f.CB_Cidade->setChecked(true);
    // The result is ignored: no workbook can be saved, and the message and the state of the form
    // are what count.
    export_(f);
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(u"Erro ao gerar EXCEL"_s));
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
}
