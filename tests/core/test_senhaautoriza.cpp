// The user-authorisation screen on the engine under test: deleting users,
// the save checks, the home port "DIRETO", profiles and their rights, the
// password's validity, the counts, the version record and the ports workbook,
// the buttons that open the other user screens, and right 1 on opening.
#include "support/LayoutCheck.h"
#include "support/ModuleTest.h"
#include "support/Screens.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "users/U_SenhaAutoriza.h"
#include "users/U_SenhaPerfil.h"
#include "users/U_SenhaProcura.h"
#include "users/U_SenhaUsu.h"
#include "users/U_SenhaUsuExcel.h"
#include "users/UserScreens.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;
using ui::DBNavigator;

namespace {

class SenhaAutorizaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.grantRights({1});
        ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        ts.session().constantes().EDataServ = u"15/03/2025"_s;
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
        conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (1, 'SANTOS'), (2, 'DIRETO'), (3, 'ITAJAI')"_s);
        usuario(10, "ANA", "SANTOS", 1);
        usuario(11, "KODRIN", "DIRETO", 2);
        usuario(12, "BETO", "SANTOS", 1);
        conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 10, 3), (2, 12, 3)"_s);
        conn().exec(u"INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel5) VALUES (1, 10, 1), (2, 12, 1)"_s);
        Query& q = ts.session().geral().qySenha;
        reopen(q, TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
        q.first(); // ANA
    }

    void usuario(int codigo, const char* nome, const char* filial, int filialCod)
    {
        conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Filial, FilialCod, Empresa) "
                      u"VALUES (:c, :n, :f, :fc, 'GRUPO TAVRO')"_s,
                    {{u"c"_s, codigo}, {u"n"_s, QString::fromUtf8(nome)}, {u"f"_s, QString::fromUtf8(filial)}, {u"fc"_s, filialCod}});
    }

    Query& senha() { return ts.session().geral().qySenha; }
    // A click of the user: a refusal ends the click quietly.
    static void clica(TF_SenhaAutoriza& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }
    int portosDe(int codigo)
    {
        return conn().scalar(u"SELECT COUNT(*) FROM SenhaPorto WHERE SP_CodSenha = :c"_s, {{u"c"_s, codigo}}).toInt();
    }
    bool temUsuario(int codigo)
    {
        return conn().scalar(u"SELECT COUNT(*) FROM CadSenha WHERE SEN_Codigo = :c"_s, {{u"c"_s, codigo}}).toInt() == 1;
    }
};

} // namespace

TEST_F(SenhaAutorizaTest, DeletingUsers)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.SB_SenhaNivel->text(), u"Nivel Usuário:  ANA"_s);

    // The reserved account is never deleted, and nothing is asked.
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"KODRIN"_s}));
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), u"Este Usuário não pode ser Excluído."_s);
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(temUsuario(11));

    // No removes nothing.
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"ANA"_s}));
    ts.messages().answer(ui::mrNo);
    clica(f, DBNavigator::nbDelete);
    EXPECT_TRUE(temUsuario(10));
    EXPECT_EQ(portosDe(10), 1);

    // Yes removes the ports, the rights row and the user.
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_FALSE(temUsuario(10));
    EXPECT_EQ(portosDe(10), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_CadSenhaNivel WHERE CodSenha = 10"_s).toInt(), 0);
    EXPECT_EQ(portosDe(12), 1) << "another user's ports stay";
    EXPECT_EQ(f.pSenCad->text(), u"2"_s);

    // The reserved account is the installation's setting.
    ts.session().settings().setValue(u"users/reserved"_s, u"BETO"_s);
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"BETO"_s}, db::LocateOptions{false, false}));
    ts.messages().clear();
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), u"Este Usuário não pode ser Excluído."_s);
    EXPECT_TRUE(temUsuario(12));
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"KODRIN"_s}, db::LocateOptions{false, false}));
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_FALSE(temUsuario(11));
}

TEST_F(SenhaAutorizaTest, SaveChecksInTheirOrder)
{
    TF_SenhaAutoriza f;
    // No company to offer: the screen shows none, so a row without one has none.
    f.CB_Empresa->clear();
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
        conn().exec(QString::fromUtf8(c.sql));
        reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
        clica(f, DBNavigator::nbEdit);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        EXPECT_EQ(senha().state(), DsState::Edit) << "still editing";
        // Closing while editing is refused.
        EXPECT_FALSE(f.close());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada."_s);
        clica(f, DBNavigator::nbCancel);
    }
    // The mail password is never read here, only whether it is stored; a
    // save keeps the stored one.
    EXPECT_FALSE(senha().hasField(u"Sen_AuthPass"_s));
    conn().exec(u"UPDATE CadSenha SET Sen_HostNovo = 'smtp.x' WHERE SEN_Codigo = 10"_s);
    reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
    clica(f, DBNavigator::nbEdit);
    senha().fieldByName(u"Sen_AuthUser"_s).setValue(u"ana2"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(senha().state(), DsState::Browse);
    EXPECT_EQ(conn().scalar(u"SELECT Sen_AuthUser || '/' || Sen_AuthPass FROM CadSenha WHERE SEN_Codigo = 10"_s).toString(),
              u"ana2/x"_s);
}

TEST_F(SenhaAutorizaTest, TheHomePortDiretoDropsTheFurtherPorts)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    f.BB_PortoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);

    clica(f, DBNavigator::nbEdit);
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        EXPECT_EQ(c.EditParam->text(), u"porto"_s);
        c.EditNome->setText(u"DIR"_s);
        c.SB_OKClick();
        return 1;
    });
    auto escolheDireto = [&] {
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            c.EditNome->setText(u"DIR"_s);
            c.SB_OKClick();
            return 1;
        });
        f.BB_PortoClick();
    };
    f.BB_PortoClick();
    EXPECT_EQ(senha().fieldByName(u"Filial"_s).asString(), u"DIRETO"_s);
    EXPECT_EQ(senha().fieldByName(u"FilialCod"_s).asInteger(), 2);
    EXPECT_EQ(portosDe(10), 1) << "the further ports go with the save, not with the pick";
    // Cancel keeps the home port and its further ports.
    clica(f, DBNavigator::nbCancel);
    EXPECT_EQ(portosDe(10), 1);
    EXPECT_EQ(conn().scalar(u"SELECT Filial FROM CadSenha WHERE SEN_Codigo = 10"_s).toString(), u"SANTOS"_s);

    clica(f, DBNavigator::nbEdit);
    escolheDireto();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(portosDe(10), 0);
    EXPECT_EQ(portosDe(12), 1) << "another user's ports stay";
    EXPECT_EQ(conn().scalar(u"SELECT Filial FROM CadSenha WHERE SEN_Codigo = 10"_s).toString(), u"DIRETO"_s);

    // The double click on the empty port list has nothing to remove.
    f.DBGrid1DblClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Porto para remover."_s);
}

TEST_F(SenhaAutorizaTest, APickedProfileCopiesItsRightsOnceAtTheSave)
{
    conn().exec(u"INSERT INTO S_CadSenhaPerfil (Pe_Codigo, Pe_Nome, Pe_Nivel2, Pe_Nivel100) VALUES (4, 'GERENTE', 1, 1)"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.pSenSem->text(), u"3"_s) << "an empty profile code counts as without";
    clica(f, DBNavigator::nbEdit);
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        c.EditNome->setText(u"GER"_s);
        c.SB_OKClick();
        return 1;
    });
    f.BB_PerfilClick();
    EXPECT_EQ(senha().fieldByName(u"Sen_PerfilNome_Truck"_s).asString(), u"GERENTE"_s);
    EXPECT_EQ(senha().fieldByName(u"Sen_PerfilData_Truck"_s).asDate(), QDate(2025, 3, 15));
    clica(f, DBNavigator::nbPost);
    auto nivel = [this](int n) {
        return conn().scalar(u"SELECT Nivel%1 FROM S_CadSenhaNivel WHERE CodSenha = 10"_s.arg(n)).toInt();
    };
    EXPECT_EQ(nivel(2), 1);
    EXPECT_EQ(nivel(100), 1);
    EXPECT_EQ(nivel(5), 0) << "the profile replaces every right";
    EXPECT_EQ(f.pSenCom->text(), u"1"_s);

    // A right given afterwards survives a later save without a new pick.
    conn().exec(u"UPDATE S_CadSenhaNivel SET Nivel7 = 1 WHERE CodSenha = 10"_s);
    clica(f, DBNavigator::nbEdit);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(nivel(7), 1);
}

TEST_F(SenhaAutorizaTest, PasswordValidity)
{
    conn().exec(u"UPDATE CadSenha SET Sen_Altera = :d WHERE SEN_Codigo = 10"_s, {{u"d"_s, QDate(2025, 3, 1)}});
    reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.EdValidade->text(), u"NUNCA"_s);
    clica(f, DBNavigator::nbEdit);
    f.SB_ExpiraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Sem parametros para alterar."_s);
    f.ComboBox1->setCurrentText(u"3"_s);
    f.SB_ExpiraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Senha NUNCA expira."_s);

    // A new term counts from the day the password was stored, not from today.
    f.CB_Prazo->setCurrentText(u"30"_s);
    f.CB_PrazoChange();
    EXPECT_EQ(senha().fieldByName(u"Sen_Altera"_s).asDate(), QDate(2025, 3, 1));
    EXPECT_EQ(f.EdValidade->text(), u"31/03/2025"_s);
    f.ComboBox1->setCurrentText(u"3"_s);
    f.SB_ExpiraClick();
    EXPECT_EQ(f.EdValidade->text(), u"18/03/2025"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(conn().scalar(u"SELECT Sen_Prazo FROM CadSenha WHERE SEN_Codigo = 10"_s).toInt(), 30);
}

// The term shown beside its expiry from the opening on, whatever the term;
// Edit and a save keep the term stored.
TEST_F(SenhaAutorizaTest, TheTermAndItsExpiryShowOneRule)
{
    const struct {
        const char* prazo; // as stored
        const char* mostrado;
        const char* expira;
        QVariant guardado;
    } casos[] = {
        {"30", "30", "31/03/2025", 30},
        {"0", "0", "NUNCA", 0},
        {"NULL", "0", "NUNCA", QVariant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.prazo);
        conn().exec(u"UPDATE CadSenha SET Sen_Altera = :d, Sen_Prazo = %1 WHERE SEN_Codigo = 10"_s.arg(
                        QString::fromUtf8(c.prazo)),
                    {{u"d"_s, QDate(2025, 3, 1)}});
        reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
        TF_SenhaAutoriza f;
        f.FormShow();
        EXPECT_EQ(f.CB_Prazo->currentText(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(f.EdValidade->text(), QString::fromUtf8(c.expira));
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(f.CB_Prazo->currentText(), QString::fromUtf8(c.mostrado));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(senha().state(), DsState::Browse);
        EXPECT_EQ(f.CB_Prazo->currentText(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(f.EdValidade->text(), QString::fromUtf8(c.expira));
        const QVariant guardado = conn().scalar(u"SELECT Sen_Prazo FROM CadSenha WHERE SEN_Codigo = 10"_s);
        EXPECT_EQ(guardado.isNull(), c.guardado.isNull());
        EXPECT_EQ(guardado.toInt(), c.guardado.toInt());
    }
}

TEST_F(SenhaAutorizaTest, VersionRecordAndThePortsWorkbook)
{
    {
        TF_SenhaAutoriza vazio;
        EXPECT_TRUE(vazio.EdVersao->text().isEmpty());
        vazio.SB_ApagaVersaoClick(); // nothing to reset
    }
    conn().exec(u"INSERT INTO Versao (Truck) VALUES (:d)"_s, {{u"d"_s, QDate(2025, 4, 30)}});
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(f.EdVersao->text(), u"30/04/2025"_s);
    f.SB_ApagaVersaoClick();
    EXPECT_TRUE(f.EdVersao->text().isEmpty());
    EXPECT_EQ(count(conn(), u"Versao"_s), 0);

    f.SB_ExcelPortoClick();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    ASSERT_FALSE(f.Arquivo.isEmpty());
    const QJsonObject cells = testsupport::workbookDump(f.Arquivo).value(u"cells"_s).toObject();
    auto cel = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject(); };
    EXPECT_EQ(cel("A1").value(u"value"_s).toString(), u"Autorização para Nível de Acesso"_s);
    EXPECT_EQ(cel("G3").value(u"value"_s).toString(), u"Porto"_s);
    // Users by name: ANA (SANTOS + ITAJAI), BETO, KODRIN (DIRETO, blue bold, no ports).
    EXPECT_EQ(cel("A4").value(u"value"_s).toString(), u"ANA"_s);
    EXPECT_EQ(cel("G4").value(u"value"_s).toString(), u"SANTOS"_s);
    EXPECT_EQ(cel("H4").value(u"value"_s).toString(), u"ITAJAI"_s);
    EXPECT_EQ(cel("A6").value(u"value"_s).toString(), u"KODRIN"_s);
    EXPECT_EQ(cel("G6").value(u"colour"_s).toString(), u"0000FF"_s);
    EXPECT_TRUE(cel("G6").value(u"bold"_s).toBool());
    EXPECT_TRUE(cel("H6").value(u"value"_s).isNull() || cel("H6").isEmpty());
}

// The ports sheet the button streams is the sheet saved whole, cell for
// cell; the ports read two users at a time stay each on its own row.
TEST_F(SenhaAutorizaTest, PortsSheetStreamedIsTheWholeOne)
{
    conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (3, 11, 1)"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
        f.MontaPlanilhaPortos(s);
        EXPECT_EQ(s.lastRow(), 6);
        if (s.workbook().streaming())
            return;
        // ANA, BETO, KODRIN: the home port, then the further ports.
        const QStringList linhas[] = {{u"SANTOS"_s, u"ITAJAI"_s, QString()},
                                      {u"SANTOS"_s, u"ITAJAI"_s, QString()},
                                      {u"DIRETO"_s, u"SANTOS"_s, QString()}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(s.value(r + 4, c + 7).toString(), linhas[r][c]) << r << c;
    });
    EXPECT_EQ(senha().recNo(), 0);
}

// The screen opens whole on a laptop, in Portuguese and in English: its
// window with the frame within the 1366x720 a laptop leaves free, no control
// over another, every button reachable.
TEST_F(SenhaAutorizaTest, OpensWholeOnALaptop)
{
    QScreen* laptop = testsupport::screenOfSize(testsupport::kLaptop);
    ASSERT_NE(laptop, nullptr);
    for (const auto& [idioma, codigo] : {std::pair{0, "1"}, std::pair{1, "2"}}) {
        ts.session().translator().setLanguage(idioma);
        ts.session().constantes().EdTraducao = QString::fromLatin1(codigo);
        TF_SenhaAutoriza f;
        f.setScreen(laptop);
        f.show();
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(f.isVisible()) << idioma;
        const QSize janela = f.frameGeometry().size().expandedTo(f.size() + QSize(8, 34));
        EXPECT_LE(janela.width(), testsupport::kLaptop.width()) << idioma;
        EXPECT_LE(janela.height(), testsupport::kLaptop.height()) << idioma;
        EXPECT_GE(f.height(), f.minimumSizeHint().height()) << "nothing cut to fit";
        EXPECT_EQ(testsupport::layoutFaults(f, *laptop), QStringList()) << idioma;
        f.hide();
    }
    ts.session().translator().setLanguage(0);
    ts.session().constantes().EdTraducao = u"1"_s;
}

// A user without a company shows the company the list offers; the save
// stores that one rather than refusing for want of a company.
TEST_F(SenhaAutorizaTest, SavingStoresTheCompanyShown)
{
    conn().exec(u"UPDATE CadSenha SET Empresa = NULL WHERE SEN_Codigo = 10"_s);
    reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    clica(f, DBNavigator::nbEdit);
    ASSERT_EQ(f.CB_Empresa->currentText(), u"GRUPO TAVRO"_s) << "the company shown";
    clica(f, DBNavigator::nbPost);
    EXPECT_FALSE(textos().contains(u"Necessário Empresa."_s)) << ts.messages().lastText().toStdString();
    EXPECT_EQ(senha().state(), DsState::Browse);
    EXPECT_EQ(conn().scalar(u"SELECT Empresa FROM CadSenha WHERE SEN_Codigo = 10"_s).toString(), u"GRUPO TAVRO"_s);

    // A company the list does not offer shows none, and a save keeps it.
    conn().exec(u"UPDATE CadSenha SET Empresa = 'OUTRA' WHERE SEN_Codigo = 10"_s);
    reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
    clica(f, DBNavigator::nbEdit);
    EXPECT_EQ(f.CB_Empresa->currentText(), QString());
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(senha().state(), DsState::Browse);
    EXPECT_EQ(conn().scalar(u"SELECT Empresa FROM CadSenha WHERE SEN_Codigo = 10"_s).toString(), u"OUTRA"_s);
}

// The screen guards itself with right 1, whoever opened it.
TEST_F(SenhaAutorizaTest, OpensOnlyForRightOne)
{
    ts.grantRights({2, 24});
    TF_SenhaAutoriza f;
    f.FormShow();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (1)"_s);
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
}

// "Nivel Usuário" edits the current user's rights row, made when missing;
// with no user there is no row to make, and none is made under code 0.
TEST_F(SenhaAutorizaTest, NivelUsuarioEditsTheCurrentUsersRights)
{
    // The fixture's rights rows hold keys a PostgreSQL sequence would hand out.
    conn().exec(u"DELETE FROM S_CadSenhaNivel"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"KODRIN"_s}, db::LocateOptions{false, false}));
    int visto = 0;
    ts.screens().add<TF_SenhaUsu>([&](TF_SenhaUsu&) -> int {
        visto = ts.session().geral().qySenNivel.fieldByName(u"CodSenha"_s).asInteger();
        return 0;
    });
    f.SB_SenhaNivelClick();
    EXPECT_EQ(visto, 11);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_CadSenhaNivel WHERE CodSenha = 11"_s).toInt(), 1);
    EXPECT_FALSE(ts.session().geral().qySenNivel.active());

    clica(f, DBNavigator::nbEdit);
    ts.messages().clear();
    f.SB_SenhaNivelClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário modo Visualizar"_s);
    clica(f, DBNavigator::nbCancel);

    conn().exec(u"DELETE FROM CadSenha"_s);
    reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Nome"_s);
    f.SB_SenhaNivelClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_CadSenhaNivel WHERE CodSenha = 0"_s).toInt(), 0);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// After "Perfil Geral" the screen returns to the same user by his whole name:
// ANA, not ANABELA that a prefix would find first.
TEST_F(SenhaAutorizaTest, PerfilGeralComesBackToTheSameUser)
{
    usuario(9, "ANABELA", "SANTOS", 1);
    reopen(senha(), TDM_Geral::selectSenha() + u" Order by SEN_Codigo"_s);
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"ANA"_s}, db::LocateOptions{false, false}));
    TF_SenhaAutoriza f;
    f.FormShow();
    ts.screens().add<TF_SenhaPerfil>([](TF_SenhaPerfil&) { return 0; });
    f.SB_PerfilGeralClick();
    EXPECT_EQ(ts.screens().opened().count(u"F_SenhaPerfil"_s), 1);
    EXPECT_EQ(senha().fieldByName(u"SEN_Codigo"_s).asInteger(), 10);
    EXPECT_EQ(f.SB_SenhaNivel->text(), u"Nivel Usuário:  ANA"_s);
    // The administrator's next delete removes ANA, not ANABELA.
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_FALSE(temUsuario(10));
    EXPECT_TRUE(temUsuario(9));
}

// "Usuários" offers the user list with the count of every user and leaves
// the screen on the same user.
TEST_F(SenhaAutorizaTest, UsuariosCountsEveryUserAndStays)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    ASSERT_TRUE(senha().locate(u"SEN_NOME"_s, {u"BETO"_s}, db::LocateOptions{false, false}));
    QString qte;
    ts.screens().add<TF_SenhaUsuExcel>([&](TF_SenhaUsuExcel& e) {
        qte = e.EdQte->text();
        return 0;
    });
    f.SB_ExcelUsuClick();
    EXPECT_EQ(qte, u"3"_s);
    EXPECT_EQ(senha().fieldByName(u"SEN_Codigo"_s).asInteger(), 12);
    EXPECT_TRUE(f.SB_ExcelUsu->isEnabled());
}

// "Procura" opens the search on every user; the user found there is the
// screen's current user. Refused while editing.
TEST_F(SenhaAutorizaTest, ProcuraMovesTheScreen)
{
    registraTelasSenha();
    TF_SenhaAutoriza f;
    f.FormShow();
    ts.screens().add<TF_SenhaProcura>([](TF_SenhaProcura& p) {
        p.RG_Ordenar->setItemIndex(0);
        p.RG_OrdenarClick();
        p.EdNome->setText(u"BET"_s);
        return 1;
    });
    f.BB_ProcuraClick();
    EXPECT_EQ(ts.screens().opened().count(u"F_SenhaProcura"_s), 1);
    EXPECT_EQ(senha().fieldByName(u"SEN_Codigo"_s).asInteger(), 12);
    EXPECT_EQ(f.SB_SenhaNivel->text(), u"Nivel Usuário:  BETO"_s);

    clica(f, DBNavigator::nbEdit);
    ts.messages().clear();
    f.BB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário modo Visualizar"_s);
    EXPECT_EQ(ts.screens().opened().count(u"F_SenhaProcura"_s), 1);
    clica(f, DBNavigator::nbCancel);
}
