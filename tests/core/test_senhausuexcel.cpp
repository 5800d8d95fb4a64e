// The users to a workbook: the ticked columns in their fixed order, the
// profile always, the first 40 rights on request; read back from the saved file.
#include "support/TestSession.h"
#include "support/Python.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "core/U_SenhaUsuExcel.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }


class SenhaUsuExcelTest : public ::testing::Test {
protected:
    SenhaUsuExcelTest()
    {
        ts.loginStores();
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
    }

    db::Connection& conn() { return ts.session().connection(); }

    void user(int codigo, const char* nome, const char* cidade, int idioma, const char* perfil)
    {
        conn().exec(S("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_Cidade, Sen_Idioma, Sen_PerfilNome_Truck) "
                      "VALUES (:c, :n, :ci, :i, :p)"),
                    {{S("c"), codigo}, {S("n"), S(nome)}, {S("ci"), S(cidade)}, {S("i"), idioma}, {S("p"), S(perfil)}});
    }

    // Exports the users query in its order, as the authorisation screen does.
    QJsonObject export_(TF_SenhaUsuExcel& f)
    {
        db::Query& q = ts.session().geral().qySenha;
        q.close();
        q.open();
        f.EdQte->setText(QString::number(q.recordCount()));
        f.SB_ExcelClick();
        const QStringList files = QDir(folder).entryList({S("*.xlsx")}, QDir::Files);
        if (files.size() != 1)
            return {};
        const QJsonObject cells = testsupport::workbookDump(folder + S("/") + files.first()).value(S("cells")).toObject();
        QFile::remove(folder + S("/") + files.first());
        return cells;
    }

    static QJsonValue at(const QJsonObject& cells, const char* address, const char* what = "value")
    {
        return cells.value(S(address)).toObject().value(S(what));
    }
    static QString value(const QJsonObject& cells, const char* address) { return at(cells, address).toString(); }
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
    EXPECT_EQ(ts.messages().lastText(), S("Necessário Opção"));
    EXPECT_TRUE(QDir(folder).entryList({S("*.xlsx")}, QDir::Files).isEmpty());
    EXPECT_TRUE(f.SB_Excel->isEnabled());
}

TEST_F(SenhaUsuExcelTest, TickedColumnsInTheirOrderThenTheProfileThenTheRights)
{
    user(1, "ANA", "SANTOS", 2, "GERENTE");
    user(2, "BETO", "CAMPINAS", 7, "");
    conn().exec(S("INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel1, Nivel3, Nivel40, Nivel41) "
                  "VALUES (1, 1, 1, 0, 1, 1)"));
    conn().exec(S("INSERT INTO Email (Em_Codigo, Em_NomeTabela, Em_CodCliente, Em_Aniversario) "
                  "VALUES (1, 'Senhas', 2, :d)"),
                {{S("d"), QDate(1980, 7, 9)}});

    TF_SenhaUsuExcel f;
    // Ticked in another order than the workbook's.
    f.CB_Aniv->setChecked(true);
    f.CB_Idioma->setChecked(true);
    f.CB_Usuario->setChecked(true);
    f.CB_Nivel->setChecked(true);
    const QJsonObject cells = export_(f);
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();

    EXPECT_EQ(value(cells, "B1"), S("GRUPO TAVRO"));
    EXPECT_EQ(at(cells, "B1", "colour").toString(), S("FF0000"));
    const char* headers[][2] = {{"A3", "."},        {"B3", "Usuário"}, {"C3", "Idioma"}, {"D3", "Aniversário"},
                                {"E3", "Perfil"},   {"F3", "1"},       {"AS3", "40"}};
    for (const auto& h : headers)
        EXPECT_EQ(value(cells, h[0]), S(h[1])) << h[0];
    EXPECT_TRUE(empty(cells, "AT3")) << "rights 41 to 100 stay out";
    EXPECT_TRUE(at(cells, "B3", "bold").toBool());
    EXPECT_EQ(at(cells, "B3", "colour").toString(), S("0000FF"));

    // Users in the query's order (by name); column A stays empty.
    EXPECT_TRUE(empty(cells, "A4"));
    EXPECT_EQ(value(cells, "B4"), S("ANA"));
    EXPECT_EQ(value(cells, "C4"), S("Inglês"));
    EXPECT_TRUE(empty(cells, "D4")) << "no contact row: no birthday";
    EXPECT_EQ(value(cells, "E4"), S("GERENTE"));
    EXPECT_EQ(at(cells, "E4", "format").toString(), S("@"));
    EXPECT_EQ(value(cells, "F4"), S("OK"));
    EXPECT_TRUE(empty(cells, "H4")) << "right 3 is not held";
    EXPECT_EQ(value(cells, "AS4"), S("OK"));
    EXPECT_TRUE(empty(cells, "AT4"));

    EXPECT_EQ(value(cells, "B5"), S("BETO"));
    EXPECT_TRUE(empty(cells, "C5")) << "an unknown language writes nothing";
    EXPECT_EQ(value(cells, "D5"), S("09/07"));
    for (const char* c : {"F5", "AS5"})
        EXPECT_TRUE(empty(cells, c)) << "a user without a rights row gets empty right cells";
    EXPECT_TRUE(empty(cells, "B6"));
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_TRUE(f.SB_Excel->isEnabled());
}

TEST_F(SenhaUsuExcelTest, CaptionsFollowTheLanguageAndAFailureLeavesTheScreenUsable)
{
    ts.session().constantes().EdTraducao = S("2");
    TF_SenhaUsuExcel f;
    ts.screens().add<TF_SenhaUsuExcel>([](TF_SenhaUsuExcel& s) {
        EXPECT_EQ(s.CB_Nivel->text(), S("Access Level"));
        return 0;
    });
    ui::showModal(f);

    user(1, "ANA", "SANTOS", 1, "");
    // The export folder cannot be made: a file stands where it should be.
    QFile block(folder);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    f.CB_Cidade->setChecked(true);
    export_(f);
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(S("Erro ao gerar EXCEL")));
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
}
