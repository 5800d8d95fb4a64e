// The user-authorisation screen on the engine under test: deleting users,
// the save checks, the home port "DIRETO", profiles and their rights, the
// password's validity, the counts, the version record and the ports workbook.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "core/U_SenhaAutoriza.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "registrations/CadastroControles.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

using namespace db;
using cadastro::DBNavigator;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class SenhaAutorizaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        ts.session().constantes().EDataServ = S("15/03/2025");
        ts.session().settings().setValue(S("paths/export"), ts.folder() + S("/exports"));
        ts.session().settings().setValue(S("excel/open"), false);
        conn().exec(S("INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (1, 'SANTOS'), (2, 'DIRETO'), (3, 'ITAJAI')"));
        usuario(10, "ANA", "SANTOS", 1);
        usuario(11, "KODRIN", "DIRETO", 2);
        usuario(12, "BETO", "SANTOS", 1);
        conn().exec(S("INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 10, 3), (2, 12, 3)"));
        conn().exec(S("INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel5) VALUES (1, 10, 1), (2, 12, 1)"));
        Query& q = ts.session().geral().qySenha;
        reopen(q, S("SELECT * from CadSenha Order by SEN_Nome"));
        q.first(); // ANA
    }

    void usuario(int codigo, const char* nome, const char* filial, int filialCod)
    {
        conn().exec(S("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Filial, FilialCod, Empresa) "
                      "VALUES (:c, :n, :f, :fc, 'GRUPO TAVRO')"),
                    {{S("c"), codigo}, {S("n"), S(nome)}, {S("f"), S(filial)}, {S("fc"), filialCod}});
    }

    Query& senha() { return ts.session().geral().qySenha; }
    // A click of the user: a refusal ends the click quietly.
    static void clica(TF_SenhaAutoriza& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }
    int portosDe(int codigo)
    {
        return conn().scalar(S("SELECT COUNT(*) FROM SenhaPorto WHERE SP_CodSenha = :c"), {{S("c"), codigo}}).toInt();
    }
    bool temUsuario(int codigo)
    {
        return conn().scalar(S("SELECT COUNT(*) FROM CadSenha WHERE SEN_Codigo = :c"), {{S("c"), codigo}}).toInt() == 1;
    }
};

} // namespace

TEST_F(SenhaAutorizaTest, DeletingUsers)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.SB_SenhaNivel->text(), S("Nivel Usuário:  ANA"));

    // The reserved account is never deleted, and nothing is asked.
    ASSERT_TRUE(senha().locate(S("SEN_NOME"), {S("KODRIN")}));
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), S("Este Usuário não pode ser Excluído."));
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(temUsuario(11));

    // No removes nothing.
    ASSERT_TRUE(senha().locate(S("SEN_NOME"), {S("ANA")}));
    ts.messages().answer(ui::mrNo);
    clica(f, DBNavigator::nbDelete);
    EXPECT_TRUE(temUsuario(10));
    EXPECT_EQ(portosDe(10), 1);

    // Yes removes the ports, the rights row and the user.
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_FALSE(temUsuario(10));
    EXPECT_EQ(portosDe(10), 0);
    EXPECT_EQ(conn().scalar(S("SELECT COUNT(*) FROM S_CadSenhaNivel WHERE CodSenha = 10")).toInt(), 0);
    EXPECT_EQ(portosDe(12), 1) << "another user's ports stay";
    EXPECT_EQ(f.pSenCad->text(), S("2"));
}

TEST_F(SenhaAutorizaTest, SaveChecksInTheirOrder)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    const struct {
        const char* sql;
        const char* mensagem;
    } casos[] = {
        {"UPDATE CadSenha SET FilialCod = NULL, Empresa = NULL WHERE SEN_Codigo = 10", "Necessário Porto de Origem/Destino."},
        {"UPDATE CadSenha SET FilialCod = 1, Empresa = NULL WHERE SEN_Codigo = 10", "Necessário Empresa."},
        {"UPDATE CadSenha SET Empresa = 'X', Sen_AuthType = 1 WHERE SEN_Codigo = 10", "Necessário Nome da Conta em dados E-Mail."},
        {"UPDATE CadSenha SET Sen_AuthUser = 'ana' WHERE SEN_Codigo = 10", "Necessário Password em dados E-Mail."},
        {"UPDATE CadSenha SET Sen_AuthPass = 'x', Sen_HostBit = 1 WHERE SEN_Codigo = 10", "Necessário Host diferenciado em dados E-Mail."},
    };
    for (const auto& c : casos) {
        conn().exec(S(c.sql));
        reopen(senha(), S("SELECT * from CadSenha Order by SEN_Nome"));
        clica(f, DBNavigator::nbEdit);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S(c.mensagem));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        EXPECT_EQ(senha().state(), DsState::Edit) << "still editing";
        // Closing while editing is refused.
        EXPECT_FALSE(f.close());
        EXPECT_EQ(ts.messages().lastText(), S("Edição não foi Gravada ou Cancelada."));
        clica(f, DBNavigator::nbCancel);
    }
}

TEST_F(SenhaAutorizaTest, TheHomePortDiretoDropsTheFurtherPorts)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    f.BB_PortoClick();
    EXPECT_EQ(ts.messages().lastText(), S("Tabela no modo Visualizar."));

    clica(f, DBNavigator::nbEdit);
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        EXPECT_EQ(c.EditParam->text(), S("porto"));
        c.EditNome->setText(S("DIR"));
        c.SB_OKClick();
        return 1;
    });
    f.BB_PortoClick();
    EXPECT_EQ(senha().fieldByName(S("Filial")).asString(), S("DIRETO"));
    EXPECT_EQ(senha().fieldByName(S("FilialCod")).asInteger(), 2);
    EXPECT_EQ(portosDe(10), 0);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(conn().scalar(S("SELECT Filial FROM CadSenha WHERE SEN_Codigo = 10")).toString(), S("DIRETO"));

    // The double click on the empty port list has nothing to remove.
    f.DBGrid1DblClick();
    EXPECT_EQ(ts.messages().lastText(), S("Não tem Porto para remover."));
}

TEST_F(SenhaAutorizaTest, APickedProfileCopiesItsRightsOnceAtTheSave)
{
    conn().exec(S("INSERT INTO S_CadSenhaPerfil (Pe_Codigo, Pe_Nome, Pe_Nivel2, Pe_Nivel100) VALUES (4, 'GERENTE', 1, 1)"));
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.pSenSem->text(), S("3")) << "an empty profile code counts as without";
    clica(f, DBNavigator::nbEdit);
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        c.EditNome->setText(S("GER"));
        c.SB_OKClick();
        return 1;
    });
    f.BB_PerfilClick();
    EXPECT_EQ(senha().fieldByName(S("Sen_PerfilNome_Truck")).asString(), S("GERENTE"));
    EXPECT_EQ(senha().fieldByName(S("Sen_PerfilData_Truck")).asDate(), QDate(2025, 3, 15));
    clica(f, DBNavigator::nbPost);
    auto nivel = [this](int n) {
        return conn().scalar(S("SELECT Nivel%1 FROM S_CadSenhaNivel WHERE CodSenha = 10").arg(n)).toInt();
    };
    EXPECT_EQ(nivel(2), 1);
    EXPECT_EQ(nivel(100), 1);
    EXPECT_EQ(nivel(5), 0) << "the profile replaces every right";
    EXPECT_EQ(f.pSenCom->text(), S("1"));

    // A right given afterwards survives a later save without a new pick.
    conn().exec(S("UPDATE S_CadSenhaNivel SET Nivel7 = 1 WHERE CodSenha = 10"));
    clica(f, DBNavigator::nbEdit);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(nivel(7), 1);
}

TEST_F(SenhaAutorizaTest, PasswordValidity)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.EdValidade->text(), S("NUNCA"));
    clica(f, DBNavigator::nbEdit);
    f.SB_ExpiraClick();
    EXPECT_EQ(ts.messages().lastText(), S("Sem parametros para alterar."));
    f.ComboBox1->setCurrentText(S("3"));
    f.SB_ExpiraClick();
    EXPECT_EQ(ts.messages().lastText(), S("Senha NUNCA expira."));

    f.CB_Prazo->setCurrentText(S("30"));
    f.CB_PrazoChange();
    EXPECT_EQ(f.EdValidade->text(), S("14/04/2025"));
    f.ComboBox1->setCurrentText(S("3"));
    f.SB_ExpiraClick();
    EXPECT_EQ(f.EdValidade->text(), S("18/03/2025"));
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(conn().scalar(S("SELECT Sen_Prazo FROM CadSenha WHERE SEN_Codigo = 10")).toInt(), 30);
}

TEST_F(SenhaAutorizaTest, VersionRecordAndThePortsWorkbook)
{
    {
        TF_SenhaAutoriza vazio;
        EXPECT_TRUE(vazio.EdVersao->text().isEmpty());
        vazio.SB_ApagaVersaoClick(); // nothing to reset
    }
    conn().exec(S("INSERT INTO Versao (Truck) VALUES (:d)"), {{S("d"), QDate(2025, 4, 30)}});
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.EdVersao->text(), S("30/04/2025"));
    f.SB_ApagaVersaoClick();
    EXPECT_TRUE(f.EdVersao->text().isEmpty());
    EXPECT_EQ(count(conn(), S("Versao")), 0);

    f.SB_ExcelPortoClick();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    ASSERT_FALSE(f.Arquivo.isEmpty());
    const QJsonObject cells = testsupport::workbookDump(f.Arquivo).value(S("cells")).toObject();
    auto cel = [&](const char* a) { return cells.value(S(a)).toObject(); };
    EXPECT_EQ(cel("A1").value(S("value")).toString(), S("Autorização para Nível de Acesso"));
    EXPECT_EQ(cel("G3").value(S("value")).toString(), S("Porto"));
    // Users by name: ANA (SANTOS + ITAJAI), BETO, KODRIN (DIRETO, blue bold, no ports).
    EXPECT_EQ(cel("A4").value(S("value")).toString(), S("ANA"));
    EXPECT_EQ(cel("G4").value(S("value")).toString(), S("SANTOS"));
    EXPECT_EQ(cel("H4").value(S("value")).toString(), S("ITAJAI"));
    EXPECT_EQ(cel("A6").value(S("value")).toString(), S("KODRIN"));
    EXPECT_EQ(cel("G6").value(S("colour")).toString(), S("0000FF"));
    EXPECT_TRUE(cel("G6").value(S("bold")).toBool());
    EXPECT_TRUE(cel("H6").value(S("value")).isNull() || cel("H6").isEmpty());
}
