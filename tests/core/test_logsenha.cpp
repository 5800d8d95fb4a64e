// The login-log viewer: the filter's search, the list's totals and workbook,
// and the delete dialog, on the engine under test.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "core/U_LogSenha.h"
#include "core/U_LogSenhaDelete.h"
#include "core/U_LogSenhaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "registrations/CadastroControles.h"
#include "registrations/U_DM_Cad1.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QSettings>
#include <gtest/gtest.h>

using namespace db;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }


struct Linha {
    QDate dataIn;
    QTime horaIn;
    QDate dataOut;
    QTime horaOut;
    const char* unit;
    const char* maquina;
    const char* windows;
    int codKelmora;
    const char* kelmora;
};

class LogSenhaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        ts.session().constantes().EDataServ = S("15/03/2025");
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
        const Linha linhas[] = {
            {QDate(2025, 3, 10), QTime(8, 0), QDate(2025, 3, 10), QTime(17, 30), "U_Inicio", "PC-01", "ana", 1, "ANA"},
            {QDate(2025, 3, 10), QTime(9, 15), QDate(), QTime(), "U_Relatorio", "PC-02", "beto", 2, "BETO"},
            {QDate(2025, 3, 11), QTime(23, 0), QDate(2025, 3, 12), QTime(1, 0), "U_Inicio", "PC-01", "ana", 1, "ANA ANTIGA"},
            {QDate(2025, 3, 12), QTime(7, 45), QDate(), QTime(), "U_Inicio", "NOTE-9", "carla", 3, "CARLA"},
        };
        Query& q = log();
        reopen(q, S("SELECT * from S_LogSenha where LS_Codigo = 0"));
        for (const Linha& l : linhas) {
            q.insert();
            q.fieldByName(S("LS_DataIN")).setAsDate(l.dataIn);
            q.fieldByName(S("LS_HoraIN")).setValue(l.horaIn);
            if (l.dataOut.isValid()) {
                q.fieldByName(S("LS_DataOUT")).setAsDate(l.dataOut);
                q.fieldByName(S("LS_HoraOUT")).setValue(l.horaOut);
            }
            q.fieldByName(S("LS_NomeUnit")).setAsString(S(l.unit));
            q.fieldByName(S("LS_Maquina")).setAsString(S(l.maquina));
            q.fieldByName(S("LS_LogWindows")).setAsString(S(l.windows));
            q.fieldByName(S("LS_CodKelmora")).setAsInteger(l.codKelmora);
            q.fieldByName(S("LS_LogKelmora")).setAsString(S(l.kelmora));
            q.fieldByName(S("LS_Versao")).setAsString(S("01.05.25"));
            q.post();
        }
        q.close();
    }

    Query& log() { return ts.session().cad1().qyLogSen; }

    void periodo(TF_LogSenhaPre& f, QDate de, QDate ate)
    {
        f.DateEdit1->setValue(de);
        f.DateEdit2->setValue(ate);
    }

    // Runs the search; the list (when it opens) reports the machines of its
    // rows in their order and may act on it.
    QStringList pesquisa(TF_LogSenhaPre& f, const std::function<void(TF_LogSenha&)>& acao = {})
    {
        QStringList maquinas;
        ts.screens().add<TF_LogSenha>([&](TF_LogSenha& l) {
            Query& q = log();
            for (q.first(); !q.eof(); q.next())
                maquinas << q.fieldByName(S("LS_Maquina")).asString() + S("@") + q.fieldByName(S("LS_HoraIN")).asDateTime().time().toString(S("HH:mm"));
            q.first();
            if (acao)
                acao(l);
            return 0;
        });
        f.SB_IniciarClick();
        EXPECT_EQ(ts.screens().pending(), 0) << "the list did not open";
        return maquinas;
    }

    QString folder;
};

} // namespace

TEST_F(LogSenhaTest, PeriodKindAndFilterChooseTheRows)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 10), QDate(2025, 3, 10));
    EXPECT_EQ(pesquisa(f), (QStringList{S("PC-02@09:15"), S("PC-01@08:00")})) << "one day, newest first";

    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    const struct {
        int tipo;
        QStringList esperado;
    } tipos[] = {
        {0, {S("PC-02@09:15")}},                                        // Relatórios: other units
        {1, {S("NOTE-9@07:45"), S("PC-01@23:00"), S("PC-01@08:00")}},   // Login Sistema
        {2, {S("NOTE-9@07:45"), S("PC-01@23:00"), S("PC-02@09:15"), S("PC-01@08:00")}}, // ALL
    };
    for (const auto& t : tipos) {
        f.RG_Tipo->setItemIndex(t.tipo);
        EXPECT_EQ(pesquisa(f), t.esperado) << t.tipo;
    }

    // The machine filter is a prefix; the order by machine keeps the newest first within one.
    f.RG_Ordenar->setItemIndex(3);
    f.RG_Filtro->setItemIndex(3);
    f.RG_FiltroClick();
    f.EdNome->setText(S("PC"));
    EXPECT_EQ(pesquisa(f), (QStringList{S("PC-01@23:00"), S("PC-01@08:00"), S("PC-02@09:15")}));

    // The user filter compares the code: a renamed user is still found.
    f.RG_Filtro->setItemIndex(2);
    f.EdNome->setText(S("ANA"));
    f.L_CNS->setText(S("1"));
    EXPECT_EQ(pesquisa(f).size(), 2);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_FALSE(log().active()) << "the search closes the query after the list";
}

TEST_F(LogSenhaTest, MissingValuesAndEmptyResultsAreSaid)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    const char* falta[] = {nullptr, "Necessário escolher Login Windows.", nullptr, "Necessário escolher Máquina."};
    for (int i : {1, 3}) {
        ts.messages().clear();
        f.RG_Filtro->setItemIndex(i);
        f.RG_FiltroClick();
        EXPECT_FALSE(f.EdNome->isReadOnly());
        f.SB_IniciarClick();
        EXPECT_EQ(ts.messages().lastText(), S(falta[i]));
        EXPECT_EQ(ts.messages().shown().back().languageIndex, 0);
    }
    ts.messages().clear();
    f.RG_Filtro->setItemIndex(0);
    f.RG_FiltroClick();
    EXPECT_TRUE(f.EdNome->isReadOnly());
    periodo(f, QDate(2025, 2, 1), QDate(2025, 2, 28));
    f.SB_IniciarClick();
    EXPECT_EQ(ts.messages().lastText(), S("Não existe movimento para este período."));
    EXPECT_TRUE(ts.screens().opened().isEmpty()) << "no list opened";

    // The oldest day the login's purge keeps.
    f.FormShow();
    EXPECT_EQ(f.L_DtApaga->text(), S("01/01/2025"));
}

TEST_F(LogSenhaTest, TotalsAndTheWorkbook)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    QString arquivo;
    pesquisa(f, [&](TF_LogSenha& l) {
        l.SB_TotaisClick();
        l.SB_ExcelClick();
        arquivo = l.Arquivo;
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.ProgressBar1->value(), 0);
    });
    ASSERT_GE(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().front().text, S("Total de 4 registros."));
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject cells = testsupport::workbookDump(arquivo).value(S("cells")).toObject();
    auto v = [&](const char* a) { return cells.value(S(a)).toObject().value(S("value")).toVariant(); };
    auto vazia = [&](const char* a) { return v(a).isNull(); };
    EXPECT_EQ(v("A1").toString(), S("Relatório de Login"));
    EXPECT_EQ(v("A2").toString(), S("De: 01/03/2025 Até: 31/03/2025"));
    EXPECT_EQ(v("A4").toString(), S("Dt IN"));
    EXPECT_EQ(v("E4").toString(), S("Tempo"));
    EXPECT_EQ(v("O4").toString(), S("Ref.: 5"));
    // Row 5 is the newest: a login without logout has no OUT and no time spent.
    EXPECT_EQ(v("A5").toString().left(10), S("2025-03-12"));
    EXPECT_TRUE(vazia("C5"));
    EXPECT_TRUE(vazia("E5"));
    EXPECT_EQ(v("F5").toString(), S("NOTE-9"));
    EXPECT_EQ(v("J5").toString(), S("U_Inicio"));
    // Row 6 logged out after midnight: no time spent either.
    EXPECT_FALSE(vazia("D6"));
    EXPECT_TRUE(vazia("E6"));
    // Row 8: 08:00 to 17:30 is 9 h 30 min.
    EXPECT_EQ(v("E8").toString(), S("09:30:00"));
    EXPECT_EQ(v("B8").toString(), S("08:00:00"));
    EXPECT_EQ(cells.value(S("E8")).toObject().value(S("format")).toString(), S("hh:mm:ss"));
}

TEST_F(LogSenhaTest, DeletingARowOrAPeriod)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    pesquisa(f, [&](TF_LogSenha& l) {
        // The current row is the newest; No keeps it and the dialog open.
        ts.messages().answer(ui::mrNo);
        ts.screens().add<TF_LogSenhaDelete>([&](TF_LogSenhaDelete& d) {
            d.SB_ConfirmaClick();
            EXPECT_TRUE(ts.messages().lastText().startsWith(S("Confirma deletar o Registro: \r\rData IN = 12/03/2025\rMaquina = NOTE-9")));
            EXPECT_EQ(count(conn(), S("S_LogSenha")), 4);
            ts.messages().answer(ui::mrYes);
            d.SB_ConfirmaClick();
            return 0;
        });
        l.SB_DeleteClick();
        EXPECT_EQ(ts.messages().lastText(), S("Processo Concluído."));
        EXPECT_EQ(count(conn(), S("S_LogSenha")), 3);
        EXPECT_EQ(log().recordCount(), 3) << "the list shows what is left";

        // A period removes both end days, whatever the list's filter.
        ts.messages().answer(ui::mrYes);
        ts.screens().add<TF_LogSenhaDelete>([&](TF_LogSenhaDelete& d) {
            d.RG_Deletar->setItemIndex(1);
            d.RG_DeletarClick();
            EXPECT_TRUE(d.DateEdit1->isEnabled());
            d.DateEdit1->setValue(QDate(2025, 3, 10));
            d.DateEdit2->setValue(QDate(2025, 3, 11));
            d.SB_ConfirmaClick();
            return 0;
        });
        l.SB_DeleteClick();
        EXPECT_EQ(count(conn(), S("S_LogSenha")), 0);
        EXPECT_EQ(log().recordCount(), 0);
    });
}
