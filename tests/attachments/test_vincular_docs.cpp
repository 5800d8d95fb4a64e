// The attachments of a record: the month folders, picking, saving, opening
// with the desktop, deleting into the month's "Delete" folder, the workbook
// and the disk box, on both engines.
#include "support/Fault.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "attachments/AttachmentRules.h"
#include "attachments/AttachmentService.h"
#include "attachments/U_VincularDocs.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FileDialog.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The comparison is on the whole text, so accents and capitals count too.
const QString kPasta = u"Necessário Definir PATH - AVISAR SUPERVISÃO"_s;

// GoogleTest builds a new fixture for each test, so the session, the rows, the recorded paths and
// the opener's answer do not carry over. The hooks set through sys:: are not members of the
// fixture, which is why TearDown resets them.
class VincularDocsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // The closing slash is needed: the tests append "2026/M_05" straight to this string.
        raiz = ts.folder() + u"/anexos/"_s;
        QDir().mkpath(raiz);
        // origem() opens its files in this folder without creating it, so the folder has to exist
        // first.
        QDir().mkpath(ts.folder() + u"/origem"_s);
        constantes().Ed_PathAnexo = raiz;
        // With no disk setting the box stays hidden. A test that wants the box sets a path here
        // before it calls tela().
        constantes().Ed_EspaPath = QString();
        constantes().ENome = u"ANA"_s;
        // Expected values derive from this moment: the folder 2026/M_05, the date 14/05/2026 and
        // the time 10:20:30.
        ts.fixClock(QDateTime(QDate(2026, 5, 14), QTime(10, 20, 30)));
        // Stands in for the desktop: it notes each path it is handed and answers with desktopAbre.
        // It captures the fixture's address, so it must not outlive the test.
        sys::setDesktopOpener([this](const QString& p) {
            abertos << p;
            return desktopAbre;
        });
    }
    void TearDown() override
    {
        sys::setDesktopOpener(nullptr);
        // A reader set by a test may capture that test's locals by reference. They are already
        // gone when TearDown runs, so the reader is dropped here without being called.
        sys::setDiskSpaceReader(nullptr);
        idioma(0);
    }

    TF_Constantes& constantes() { return ts.session().constantes(); }
    db::Connection& conn() { return ts.session().connection(); }

    // The translator counts languages from 0 and EdTraducao from 1, so idioma(1), English, stores
    // "2". Both are set together so that the two never disagree. Texts are compared on a screen or
    // message produced after the call.
    void idioma(int indice)
    {
        ts.session().translator().setLanguage(indice);
        constantes().EdTraducao = QString::number(indice + 1);
    }

    // A file to pick, with `bytes` bytes.
    QString origem(const QString& nome, int bytes = 10)
    {
        // A second call with the same name truncates and rewrites the source file, so a test can
        // offer the same name with another size. The file is closed when the function returns, so
        // its full length is on disk by then.
        const QString p = ts.folder() + u"/origem/"_s + nome;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, '\x01'));
        return p;
    }

    // The screen of one record, opened as its caller opens it.
    std::unique_ptr<TF_VincularDocs> tela(const QString& unit = u"U_Fornecedor"_s, int codigo = 901)
    {
        auto f = std::make_unique<TF_VincularDocs>();
        // The key goes in before FormShow, because the list that FormShow opens belongs to this
        // unit and code.
        f->Ed_Unit->setText(unit);
        f->Ed_Codi->setText(QString::number(codigo));
        f->Ed_TP1->setText(u"Fornecedor - ALFA"_s);
        // FormShow is called directly and the window itself is never shown, which is why
        // visibility is asked with isVisibleTo and not isVisible.
        f->FormShow();
        return f;
    }

    // Picks `nome`, types a reference and saves.
    void grava(TF_VincularDocs& f, const QString& nome, const QString& referencia = u"REF"_s)
    {
        // ASSERT_TRUE in a helper leaves only the helper: if the pick is refused, nothing is typed
        // or saved, but the calling test goes on to its own checks.
        ASSERT_TRUE(f.EscolheArquivo(origem(nome)));
        f.EdRef->setText(referencia);
        f.SB_Save->click();
    }

    // The condition goes into the SQL as it stands, so callers quote their own values. Without
    // one, the rows of the whole table are counted, not just those of the open record.
    int linhas(const QString& condicao = u"1 = 1"_s)
    {
        return conn().scalar(u"SELECT COUNT(*) FROM Doc_HouseExpo WHERE "_s + condicao).toInt();
    }

    // Fixed to May, even after a test has moved the clock to June. The deletion test relies on
    // that to tell the month of saving from the current month.
    QString maio() const { return raiz + u"2026/M_05"_s; }

    testsupport::TestSession ts;
    QString raiz;
    // Paths handed to the desktop opener, in order, including those it then answered with false.
    QStringList abertos;
    // False plays a desktop that has no application for the file.
    bool desktopAbre = true;
};

TEST(AttachmentRules, MonthFoldersAndStoredMonth)
{
    EXPECT_EQ(attachments::pastaMes(QDate(2026, 5, 14)), u"2026/M_05"_s);
    EXPECT_EQ(attachments::pastaMes(QDate(2026, 11, 1)), u"2026/M_11"_s);
    // The stored month keeps a literal "..." where the root folder would stand and uses
    // backslashes. Once the escapes are read, the text is \\...\2026\M_05.
    EXPECT_EQ(attachments::anoMesGravado(QDate(2026, 5, 14)), u"\\\\...\\2026\\M_05"_s);
    EXPECT_EQ(attachments::anoMesGravado(QDate(2026, 12, 31)), u"\\\\...\\2026\\M_12"_s);
    struct Caso {
        const char* extensao;
        bool recusada;
    };
    // The extension counts as a whole, with or without its dot and in any case: "bat" and ".ExE"
    // are refused, while ".exe2" passes although it begins like a refused one. An empty extension
    // passes as well.
    const Caso casos[] = {{".EXE", true},  {".exe", true},  {".ExE", true}, {"bat", true},  {".Com", true},
                          {".db", true},   {".MB", true},   {".dll", true}, {".js", true},  {".reg", true},
                          {".tmp", true},  {".Sql", true},  {".pdf", false}, {"", false},   {".exe2", false},
                          {".docx", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(attachments::extensaoRecusada(QString::fromUtf8(c.extensao)), c.recusada) << c.extensao;
}

// The disk rule over one reading: above 80 % used the free share shows, above
// 90 % the box turns red; used and free add up to the capacity as shown, the
// system's reserve (free but not writable by the user) counting as used.
TEST(AttachmentRules, DiskFigures)
{
    // Bytes in one GB as the box counts it, 1024 * 1024 * 1024.
    const qint64 giga = 1073741824;
    struct Caso {
        qint64 total, disponivel;
        QString capac, usado, livreTxt;
        bool aviso, vermelho;
        QString observacao;
    };
    // Exactly 80 % used gives no notice, since the limit must be passed. In the fifth row 100.5 GB
    // shows as 101 and 7.5 GB as 8, so used must read 93 for the sum to hold; 8 of 101 is 7.9 %,
    // shown as 8, while the unrounded 7.5 of 100.5 would be 7.46 %. A capacity of zero must give
    // zeros and no notice instead of a division by zero.
    const Caso casos[] = {
        {100 * giga, 15 * giga, u"100"_s, u"85"_s, u"15"_s, true, false, u">> FREE  15 % <<"_s},
        {100 * giga, 8 * giga, u"100"_s, u"92"_s, u"8"_s, true, true, u">> FREE  8 % <<"_s},
        {2000 * giga, 1000 * giga, u"2.000"_s, u"1.000"_s, u"1.000"_s, false, false, QString()},
        {100 * giga, 20 * giga, u"100"_s, u"80"_s, u"20"_s, false, false, QString()},
        {100 * giga + giga / 2, 7 * giga + giga / 2, u"101"_s, u"93"_s, u"8"_s, true, true, u">> FREE  8 % <<"_s},
        {0, 0, u"0"_s, u"0"_s, u"0"_s, false, false, QString()},
    };
    // The thousands dots have to go before the conversion. toLongLong fails on "2.000" and returns
    // 0, and the sum would then pass as 0 + 0 = 0 without testing anything.
    const auto inteiro = [](const QString& t) { return QString(t).remove(u'.').toLongLong(); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usado.toStdString());
        const attachments::Disco d = attachments::calculaDisco(c.total, c.disponivel);
        EXPECT_EQ(d.capacidade, c.capac);
        EXPECT_EQ(d.usado, c.usado);
        EXPECT_EQ(d.livre, c.livreTxt);
        EXPECT_EQ(inteiro(d.usado) + inteiro(d.livre), inteiro(d.capacidade));
        EXPECT_EQ(d.aviso, c.aviso);
        EXPECT_EQ(d.vermelho, c.vermelho);
        EXPECT_EQ(d.observacao, c.observacao);
    }
}

// The second argument counts languages from 1, as EdTraducao does: 1 Portuguese, 2 English, 3
// Spanish.
TEST(AttachmentRules, ShellErrorTextsByLanguage)
{
    EXPECT_EQ(attachments::textoErroAbertura(2, 1), u"O arquivo especificado não foi encontrado."_s);
    EXPECT_EQ(attachments::textoErroAbertura(3, 2), u"The specified path was not found."_s);
    EXPECT_EQ(attachments::textoErroAbertura(31, 3),
              u"No hay ninguna aplicación asociada con la extensión de nombre de archivo dado."_s);
    // A code without a text of its own gives an empty string, not a general message.
    EXPECT_EQ(attachments::textoErroAbertura(1, 1), QString());
}

TEST_F(VincularDocsTest, OpeningMakesTheMonthFoldersAndFillsTheWorkstation)
{
    auto f = tela();
    // Nothing but raiz existed before tela(), so the year, the month and its "Delete" folder all
    // come from opening the screen.
    EXPECT_TRUE(QFileInfo(maio()).isDir());
    EXPECT_TRUE(QFileInfo(maio() + u"/Delete"_s).isDir());
    EXPECT_EQ(f->PastaMes, maio());
    EXPECT_EQ(f->windowTitle(), u"Vincular - Documento"_s);
    EXPECT_EQ(f->SB_Open->text(), u"Escolher Documento"_s);
    EXPECT_EQ(f->L_Instrucao->text(), u"Duplo click - Visualiza Arquivo"_s);
    EXPECT_EQ(f->Ed_Win->text(), sys::osUserName());
    EXPECT_EQ(f->Ed_Maq->text(), sys::hostName());
    EXPECT_EQ(f->Ed_Net->text(), u"ANA"_s);
    EXPECT_EQ(f->Ed_Data->text(), u"14/05/2026"_s);
    EXPECT_EQ(f->L_Qte->text(), u"Total Cadastrado:  0"_s);
    EXPECT_EQ(f->Ed_Qte->text(), u"0"_s);
    EXPECT_EQ(f->SB_Change->text(), u"Alteração"_s);
    // The screen is not on display, so isVisible would be false either way. isVisibleTo tells
    // whether the box would appear once the screen did.
    EXPECT_FALSE(f->GB_Serv->isVisibleTo(f.get())) << "no disk setting, no box";
    EXPECT_TRUE(f->qyDoc.active());

    // A record with change-history rows under the table's key shows their count.
    conn().exec(u"INSERT INTO ChangeArquivo (Cha_CodPai, Cha_Unit, Cha_Memo) VALUES (901, 'Doc_HouseExpo', 'x')"_s);
    // Reloading the list also counts the history rows again, so the caption follows without
    // opening the screen anew. With no such row the caption carries no number.
    f->CarregaLista();
    EXPECT_EQ(f->SB_Change->text(), u"Alteração - 1"_s);

    // The disk box with a setting, and its captions in the user's language.
    constantes().Ed_EspaPath = ts.folder();
    struct Caso {
        int idioma;
        QString caixa, usado, livre, modificacao, titulo;
    };
    // The row for language 0 comes last, so the loop leaves the session in Portuguese.
    const Caso casos[] = {
        {1, u"Space on Server"_s, u"Used"_s, u"Free"_s, u"Date Modified"_s, u"Link - Document"_s},
        {2, u"Espacio en el Servidor"_s, u"Usado"_s, u"Disponible"_s, u"Fecha de modificación"_s, u"Vincular - Documento"_s},
        {0, u"Espaço no Servidor"_s, u"Usado"_s, u"Livre"_s, u"Data de modificação"_s, u"Vincular - Documento"_s},
    };
    for (const Caso& c : casos) {
        idioma(c.idioma);
        // A new screen is opened for each language, after the change, so the captions it sets on
        // opening are the ones compared.
        auto g = tela();
        EXPECT_TRUE(g->GB_Serv->isVisibleTo(g.get()));
        EXPECT_EQ(g->GB_Serv->title(), c.caixa);
        EXPECT_EQ(g->L_Usado->text(), c.usado);
        EXPECT_EQ(g->L_Livre->text(), c.livre);
        EXPECT_EQ(g->L_Capac->text(), u"Capac."_s);
        EXPECT_EQ(g->L_DtHr->text(), c.modificacao);
        EXPECT_EQ(g->windowTitle(), c.titulo);
        EXPECT_EQ(g->L_GB1->text(), u"GB"_s);
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// Above 90 % the box's text turns red; below it keeps the box's own colour.
TEST_F(VincularDocsTest, TheDiskBoxTurnsRedOnANearlyFullDisk)
{
    auto f = tela();
    // Taken before any figures are shown, so that the later checks can tell whether the box really
    // goes back to it.
    const QColor propria = f->GB_Serv->palette().color(QPalette::WindowText);
    const qint64 giga = 1073741824;
    // Figures are handed over directly, so the result does not depend on the disk of the machine
    // that runs the test.
    f->MostraDisco(attachments::calculaDisco(100 * giga, 15 * giga));
    EXPECT_EQ(f->L_Obs->text(), u">> FREE  15 % <<"_s);
    EXPECT_EQ(f->GB_Serv->palette().color(QPalette::WindowText), propria);
    f->MostraDisco(attachments::calculaDisco(100 * giga, 8 * giga));
    EXPECT_EQ(f->L_Obs->text(), u">> FREE  8 % <<"_s);
    EXPECT_EQ(f->GB_Serv->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(f->L_Obs->palette().color(QPalette::WindowText), QColor(Qt::red)) << "its labels too";
    // From 92 % down to 50 % used on the same screen: both the notice and the red must be taken
    // back, not merely left unset.
    f->MostraDisco(attachments::calculaDisco(100 * giga, 50 * giga));
    EXPECT_EQ(f->L_Obs->text(), u"Observação"_s);
    EXPECT_EQ(f->GB_Serv->palette().color(QPalette::WindowText), propria);
    EXPECT_EQ(f->P_Capac->text(), u"100"_s);
    EXPECT_EQ(f->P_Usado->text(), u"50"_s);
}

TEST_F(VincularDocsTest, WithoutTheFolderSettingEveryButtonSaysSo)
{
    // Emptied before the screen opens, so that FormShow already runs without a folder.
    constantes().Ed_PathAnexo = QString();
    auto f = tela();
    // The query is not even opened, which differs from an open list with no rows.
    EXPECT_FALSE(f->qyDoc.active()) << "empty list";
    EXPECT_FALSE(QDir(raiz + u"2026"_s).exists());
    EXPECT_EQ(ts.messages().count(), 0);
    // With these three fields filled, saving would pass its own required-field checks. The folder
    // warning therefore has to come from a check made ahead of them.
    f->EdArq->setText(u"a.pdf"_s);
    f->EdPath->setText(origem(u"a.pdf"_s));
    f->EdRef->setText(u"R"_s);
    // The double click on the grid and the close button are held to the same rule as the others.
    const std::function<void()> botoes[] = {
        [&] { f->SB_Open->click(); },        [&] { f->SB_Save->click(); },       [&] { f->SB_Apagar->click(); },
        [&] { f->SB_Excel->click(); },       [&] { f->SB_Change->click(); },     [&] { f->SB_Calendario->click(); },
        [&] { f->SB_Calculadora->click(); }, [&] { f->DBGrid1DblClick(); },      [&] { f->SB_Fechar->click(); },
    };
    int n = 0;
    for (const auto& botao : botoes) {
        SCOPED_TRACE(n);
        botao();
        // Each click must add exactly one message; a second warning, or a question before it,
        // would break the count.
        EXPECT_EQ(ts.messages().count(), ++n);
        EXPECT_EQ(ts.messages().lastText(), kPasta);
    }
    // The history, calendar and calculator buttons stop at the warning and bring up no screen of
    // their own.
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(f->ArquivoExcel.isEmpty());
}

TEST_F(VincularDocsTest, PickingAFile)
{
    auto f = tela();
    // 5220 bytes are about 5.1 KB, which the screen shows as the whole number 5.
    const QString pdf = origem(u"nota.pdf"_s, 5 * 1024 + 100);
    QString titulo;
    // The answer is registered before the click, because the dialog opens and is answered while
    // the click is still running.
    ts.screens().add<QFileDialog>([&](QFileDialog& d) {
        titulo = d.windowTitle();
        return ui::answerFileDialog(d, pdf);
    });
    f->SB_Open->click();
    EXPECT_EQ(titulo, u"Abrir - Kelmora"_s);
    EXPECT_EQ(f->EdArq->text(), u"nota.pdf"_s);
    EXPECT_EQ(f->EdArq->toolTip(), u"nota.pdf"_s);
    EXPECT_EQ(f->EdPath->text(), pdf);
    EXPECT_EQ(f->EdPath->toolTip(), pdf);
    EXPECT_EQ(f->P_TamKB->text(), u"5"_s);
    EXPECT_EQ(f->L_Tam->text(), u"Tamanho (KB)"_s);
    EXPECT_EQ(f->P_DtHr->text(), QFileInfo(pdf).lastModified().toString(u"dd/MM/yyyy HH:mm:ss"_s));
    EXPECT_EQ(f->L_TpArq->text(), sys::fileTypeName(pdf));
    EXPECT_FALSE(f->L_TpArq->text().isEmpty());
    EXPECT_EQ(ts.messages().count(), 0);

    // A refused extension, in any case, leaves the fields as they were.
    for (const QString& nome : {u"setup.ExE"_s, u"x.sql"_s}) {
        EXPECT_FALSE(f->EscolheArquivo(origem(nome)));
        // The message names the extension in capitals whatever the file uses: "setup.ExE" gives
        // "*.EXE".
        EXPECT_EQ(ts.messages().lastText(), u"Erro - Arquivo *"_s + nome.mid(nome.lastIndexOf(u'.')).toUpper());
        EXPECT_EQ(f->EdArq->text(), u"nota.pdf"_s);
        EXPECT_EQ(f->EdPath->text(), pdf);
        EXPECT_EQ(f->P_TamKB->text(), u"5"_s);
    }
    EXPECT_EQ(ts.messages().lastText(), u"Erro - Arquivo *.SQL"_s);

    // A file without extension is taken; a type the desktop does not know
    // reads as its extension and " File".
    const int antes = ts.messages().count();
    EXPECT_TRUE(f->EscolheArquivo(origem(u"LEIAME"_s)));
    EXPECT_EQ(f->EdArq->text(), u"LEIAME"_s);
    EXPECT_TRUE(f->EscolheArquivo(origem(u"dados.qqzz"_s)));
    // Whether the desktop knows this extension depends on the machine, so the fallback text is
    // compared only where the system gives no type name.
    if (sys::fileTypeName(f->EdPath->text()).isEmpty()) {
        EXPECT_EQ(f->L_TpArq->text(), u"QQZZ File"_s);
    }
    EXPECT_EQ(ts.messages().count(), antes);
}

TEST_F(VincularDocsTest, SavingCopiesTheFileAndRecordsOneRow)
{
    auto f = tela();
    // Required in order, only the first missing one is told.
    const QString a = origem(u"a.pdf"_s);
    struct Caso {
        QString arq, path, ref, texto;
    };
    // Each row fills one field more than the row before. A reference of blanks counts as missing,
    // and whether the source file exists is looked at only once all three fields are filled.
    const Caso casos[] = {
        {{}, {}, {}, u"Necessário Arquivo"_s},
        {u"a.pdf"_s, {}, {}, u"Necessário Path"_s},
        {u"a.pdf"_s, a, u"  "_s, u"Necessário Referência"_s},
        {u"a.pdf"_s, a + u"x"_s, u"R"_s, u"PATH Origem - INVÁLIDO"_s},
    };
    for (const Caso& c : casos) {
        f->EdArq->setText(c.arq);
        f->EdPath->setText(c.path);
        f->EdRef->setText(c.ref);
        f->SB_Save->click();
        EXPECT_EQ(ts.messages().lastText(), c.texto);
    }
    // None of the refused attempts left a row behind.
    EXPECT_EQ(linhas(), 0);

    grava(*f, u"a.pdf"_s, u"CONTRATO"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
    EXPECT_TRUE(QFileInfo(maio() + u"/a.pdf"_s).isFile());
    EXPECT_TRUE(f->EdArq->text().isEmpty());
    EXPECT_TRUE(f->EdPath->text().isEmpty());
    EXPECT_TRUE(f->EdRef->text().isEmpty());
    EXPECT_EQ(f->L_Qte->text(), u"Total Cadastrado:  1"_s);
    EXPECT_EQ(f->qyDoc.recordCount(), 1);
    EXPECT_EQ(f->DBGrid1->toolTip(), u"Arquivo Selecionado:;;a.pdf;;Ref.: CONTRATO"_s);

    // The row is read back with a separate query, so the columns are compared as stored and not as
    // the screen shows them.
    db::Query q(&conn());
    q.setSql(u"SELECT * FROM Doc_HouseExpo"_s);
    q.open();
    EXPECT_GT(q.fieldByName(u"Doc_Codigo"_s).asInteger(), 0) << "numbered by the database";
    EXPECT_EQ(q.fieldByName(u"Doc_CodPai"_s).asInteger(), 901);
    EXPECT_EQ(q.fieldByName(u"Doc_Unit"_s).asString(), u"U_Fornecedor"_s);
    EXPECT_EQ(q.fieldByName(u"Doc_Referencia"_s).asString(), u"CONTRATO"_s);
    EXPECT_EQ(q.fieldByName(u"Doc_Arquivo"_s).asString(), u"a.pdf"_s);
    // Doc_Path keeps the full folder, while Doc_AnoMes keeps only the year and month behind the
    // "..." form.
    EXPECT_EQ(q.fieldByName(u"Doc_Path"_s).asString(), maio());
    EXPECT_EQ(q.fieldByName(u"Doc_AnoMes"_s).asString(), u"\\\\...\\2026\\M_05"_s);
    EXPECT_EQ(q.fieldByName(u"Doc_Maquina"_s).asString(), sys::hostName());
    EXPECT_EQ(q.fieldByName(u"Doc_LogWin"_s).asString(), sys::osUserName());
    EXPECT_EQ(q.fieldByName(u"Doc_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(q.fieldByName(u"Doc_UsuData"_s).asDate(), QDate(2026, 5, 14));
    // The hour column holds the date as well as the time.
    EXPECT_EQ(q.fieldByName(u"Doc_UsuHora"_s).asDateTime(), QDateTime(QDate(2026, 5, 14), QTime(10, 20, 30)));
    q.close();

    // The same name in the same month, for any record, is refused at the copy.
    auto outro = tela(u"U_Truck_House"_s, 55);
    // The lambda runs on the spot, and its QFile closes when it returns, so the file is not held
    // open during the second save.
    const QByteArray antes = [&] {
        QFile c(maio() + u"/a.pdf"_s);
        c.open(QIODevice::ReadOnly);
        return c.readAll();
    }();
    // This source has 99 bytes against the 10 already saved, so an overwrite would show in the
    // comparison below.
    ASSERT_TRUE(outro->EscolheArquivo(origem(u"a.pdf"_s, 99)));
    outro->EdRef->setText(u"OUTRO"_s);
    outro->SB_Save->click();
    EXPECT_EQ(ts.messages().lastText(), u"Erro ao copiar o arquivo a.pdf\r\rVerificar Duplicidade."_s);
    // The copy comes before the INSERT, so a refused copy leaves no row to take back.
    EXPECT_EQ(linhas(), 1);
    QFile c(maio() + u"/a.pdf"_s);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), antes) << "never overwritten";
    EXPECT_EQ(outro->EdArq->text(), u"a.pdf"_s) << "the fields stay for another try";

    // In the next month the name is free again, in the new month's folder.
    ts.fixClock(QDateTime(QDate(2026, 6, 2), QTime(8, 0, 0)));
    // The new screen, opened after the clock has moved, works with June's folder and creates it.
    auto junho = tela(u"U_Truck_House"_s, 55);
    EXPECT_TRUE(QFileInfo(raiz + u"2026/M_06/Delete"_s).isDir());
    grava(*junho, u"a.pdf"_s, u"OUTRO"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
    EXPECT_TRUE(QFileInfo(raiz + u"2026/M_06/a.pdf"_s).isFile());
    // The stored month separates this row from the one saved in May under the same file name.
    EXPECT_EQ(linhas(u"Doc_Unit = 'U_Truck_House' AND Doc_AnoMes = '\\\\...\\2026\\M_06'"_s), 1);
    // The table now has two rows, but the list counts only those of its own unit and code.
    EXPECT_EQ(junho->L_Qte->text(), u"Total Cadastrado:  1"_s);
}

// The disk box and the room check read the disk once each: the box's figures
// add up, and a file larger than what the month's disk still takes is refused
// as such, in the user's language, with no copy and no row.
TEST_F(VincularDocsTest, AFileLargerThanTheFreeDiskIsRefusedAsSuch)
{
    const qint64 giga = 1073741824;
    QStringList lidos;
    qint64 disponivel = 5;
    // The reader captures by reference: changing disponivel later changes the next reading, and
    // lidos shows which folder was asked about.
    sys::setDiskSpaceReader([&](const QString& p) {
        lidos << p;
        // The system keeps a reserve: free is more than the user may write.
        return sys::DiskSpace{100 * giga, disponivel + 2 * giga, disponivel};
    });
    constantes().Ed_EspaPath = ts.folder();
    // Set before the screen opens, since opening it takes the reading for the box.
    disponivel = 8 * giga;
    auto f = tela();
    EXPECT_EQ(lidos, QStringList{ts.folder()}) << "one reading for the box";
    EXPECT_EQ(f->P_Capac->text(), u"100"_s);
    // 100 less 8 is 92. The 2 GB that are free but not writable count as used; going by the free
    // figure, 10 GB, would have given 90.
    EXPECT_EQ(f->P_Usado->text(), u"92"_s);
    EXPECT_EQ(f->P_Livre->text(), u"8"_s);

    // Five bytes left for a file of ten.
    disponivel = 5;
    struct Caso {
        int idioma;
        QString texto;
    };
    const Caso casos[] = {
        {0, u"Não há espaço no disco para o arquivo a.pdf"_s},
        {1, u"There is no room on the disk for the file a.pdf"_s},
        {2, u"No hay espacio en el disco para el archivo a.pdf"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        idioma(c.idioma);
        ts.messages().clear();
        // Cleared so that the first entry is the reading made by this save and not an earlier one.
        lidos.clear();
        grava(*f, u"a.pdf"_s);
        EXPECT_EQ(ts.messages().lastText(), c.texto);
        // The room is measured where the copy will land, not at the path set for the disk box.
        EXPECT_EQ(lidos.value(0), maio()) << "the month folder's disk";
        EXPECT_FALSE(QFileInfo::exists(maio() + u"/a.pdf"_s));
        EXPECT_EQ(linhas(), 0);
        EXPECT_EQ(f->EdArq->text(), u"a.pdf"_s) << "the fields stay for another try";
    }
    // The success text below is compared in Portuguese.
    idioma(0);
    // Room enough: the same file goes.
    disponivel = 1000;
    // The refused attempt kept the fields, so saving again needs no new pick.
    f->SB_Save->click();
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
    EXPECT_EQ(linhas(), 1);
}

// A failed INSERT takes the copy back, so the name stays free for the month.
TEST_F(VincularDocsTest, AFailedInsertRemovesTheCopy)
{
    auto f = tela();
    // Saving copies first and inserts afterwards, so the fault strikes when the copy is already in
    // the month folder.
    testsupport::injectFault(conn(), u"Doc_HouseExpo"_s, u"INSERT"_s);
    grava(*f, u"b.txt"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Erro ao montar arquivo"_s);
    EXPECT_FALSE(QFileInfo::exists(maio() + u"/b.txt"_s));
    // The fault has to go before the second attempt, which uses the same table.
    testsupport::removeFault(conn(), u"Doc_HouseExpo"_s, u"INSERT"_s);
    EXPECT_EQ(linhas(), 0);
    f->EdRef->setText(u"REF"_s);
    // The file is not picked again: its name and path are still in the fields after the failure.
    // Had the copy stayed behind, this attempt would be refused as a duplicate.
    f->SB_Save->click();
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
    EXPECT_EQ(linhas(), 1);
}

TEST_F(VincularDocsTest, OpeningAFileWithTheDesktop)
{
    auto f = tela();
    // Nothing is saved yet, so there is no row under the cursor to open.
    f->DBGrid1DblClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    grava(*f, u"c.pdf"_s);
    const int antes = ts.messages().count();
    f->DBGrid1DblClick();
    EXPECT_EQ(abertos, QStringList{maio() + u"/c.pdf"_s});
    EXPECT_EQ(ts.messages().count(), antes);

    struct Caso {
        int idioma;
        std::function<void()> prepara;
        QString texto;
    };
    // The cases build on each other and must keep this order. First the desktop refuses a file
    // that exists, then the file is gone, then its whole folder. desktopAbre stays false
    // throughout, but the last two cases are told apart before the desktop is asked.
    const Caso casos[] = {
        {0, [&] { desktopAbre = false; },
         u"Não há nenhum aplicativo associado à extensão de nome de arquivo dado.\r\rAVISAR SUPERVISÃO"_s},
        {1, [&] { QFile::remove(maio() + u"/c.pdf"_s); }, u"The specified file was not found.\r\rNOTIFY SUPERVISION"_s},
        {0, [&] { QDir(maio()).removeRecursively(); },
         u"O caminho especificado não foi encontrado.\r\rAVISAR SUPERVISÃO"_s},
    };
    for (const Caso& c : casos) {
        idioma(c.idioma);
        c.prepara();
        f->DBGrid1DblClick();
        EXPECT_EQ(ts.messages().lastText(), c.texto);
    }
    // One entry from the opening that worked and one from the refusal; the missing file and the
    // missing folder never reached the opener.
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_EQ(f->qyDoc.recordCount(), 1) << "reloaded, the row stays";
}

// Deleting moves the file into the "Delete" folder of the month it was saved
// in, replacing a file of that name there, after two questions.
TEST_F(VincularDocsTest, DeletingMovesTheFileIntoItsMonthsDeleteFolder)
{
    {
        auto f = tela();
        grava(*f, u"d.pdf"_s);
        grava(*f, u"e.pdf"_s);
    }
    QFile velho(maio() + u"/Delete/d.pdf"_s);
    // Five bytes stand where the ten-byte file will be moved, so the size shows later which of the
    // two is there.
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("velho");
    velho.close();

    // The clock moves to June, so that the current month's "Delete" folder and the right one,
    // May's, are different places.
    ts.fixClock(QDateTime(QDate(2026, 6, 2), QTime(8, 0, 0)));
    auto f = tela();
    ASSERT_EQ(f->qyDoc.recordCount(), 2);
    f->qyDoc.first();
    ASSERT_EQ(f->qyDoc.fieldByName(u"Doc_Arquivo"_s).asString(), u"d.pdf"_s);

    // No to either question changes nothing.
    for (const std::vector<int>& respostas : {std::vector<int>{ui::mrNo}, std::vector<int>{ui::mrYes, ui::mrNo}}) {
        // Clearing lets each round count its own questions: one when the first answer is No, two
        // when the first is Yes.
        ts.messages().clear();
        for (int r : respostas)
            ts.messages().answer(r);
        // The answers are queued in the order of the questions, because the boxes come up while
        // the click is running.
        f->SB_Apagar->click();
        EXPECT_EQ(ts.messages().count(), int(respostas.size()));
        EXPECT_EQ(linhas(), 2);
        EXPECT_TRUE(QFileInfo::exists(maio() + u"/d.pdf"_s));
    }
    // These are the two questions of the last round; only the second one names the file.
    EXPECT_EQ(ts.messages().shown().front().text, u"DESEJA EXCLUIR ?"_s);
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?\r\rArquivo:  d.pdf"_s);

    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    f->SB_Apagar->click();
    EXPECT_FALSE(QFileInfo::exists(maio() + u"/d.pdf"_s));
    QFile movido(maio() + u"/Delete/d.pdf"_s);
    ASSERT_TRUE(movido.open(QIODevice::ReadOnly));
    EXPECT_EQ(movido.size(), 10) << "the file of that name there was replaced";
    // June's "Delete" folder exists, since the screen was opened in June, but the file did not go
    // there.
    EXPECT_FALSE(QFileInfo::exists(raiz + u"2026/M_06/Delete/d.pdf"_s));
    EXPECT_EQ(linhas(u"Doc_Arquivo = 'd.pdf'"_s), 0);
    EXPECT_EQ(f->L_Qte->text(), u"Total Cadastrado:  1"_s);

    // A file that cannot be moved keeps its row and says so.
    f->qyDoc.first();
    // A plain file takes the place of the "Delete" folder, so the move has nowhere to go.
    QDir(maio() + u"/Delete"_s).removeRecursively();
    QFile bloqueio(maio() + u"/Delete"_s);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    f->SB_Apagar->click();
    EXPECT_EQ(ts.messages().lastText(), u"Erro ao mover o arquivo e.pdf"_s);
    // The row is removed only after the move has worked, so the list and the folder still agree.
    EXPECT_EQ(linhas(), 1);
    EXPECT_TRUE(QFileInfo::exists(maio() + u"/e.pdf"_s));

    // A file already missing lets the row go.
    QFile::remove(maio() + u"/e.pdf"_s);
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    // The plain file still stands in place of "Delete", yet the row goes: with no file to move,
    // the folder is not needed.
    f->SB_Apagar->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(f->L_Qte->text(), u"Total Cadastrado:  0"_s);
}

// A row that names anything but a bare file in a month of its own form is
// neither opened nor moved, whatever its stored path says.
TEST_F(VincularDocsTest, RowsNamingOtherPlacesAreRefused)
{
    // This folder lies outside raiz and has a "Delete" of its own, so a move made there by mistake
    // could succeed and would show in the last checks.
    const QString fora = ts.folder() + u"/fora"_s;
    QDir().mkpath(fora + u"/Delete"_s);
    QDir().mkpath(maio());
    for (const QString& n : {u"x"_s, u"segredo"_s}) {
        QFile s(fora + u'/' + n);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    }
    // The name is bare and the month is well formed; only following the link reveals that the file
    // lies elsewhere.
    QFile::link(fora + u"/segredo"_s, maio() + u"/link"_s);
    struct Caso {
        QString arquivo, anoMes;
    };
    // Covers names that climb out or hold a separator, a month of one digit, a year of two, a
    // month that climbs, a path of another form, and the link made above.
    const Caso casos[] = {
        {u"../../x"_s, u"\\\\...\\2026\\M_05"_s},
        {u".."_s, u"\\\\...\\2026\\M_05"_s},
        {u"a\\b"_s, u"\\\\...\\2026\\M_05"_s},
        {u"x"_s, u"\\\\...\\2026\\M_5"_s},
        {u"x"_s, u"\\\\...\\..\\..\\fora"_s},
        {u"x"_s, u"C:\\fora"_s},
        {u"x"_s, u"\\\\...\\26\\M_05"_s},
        {u"link"_s, u"\\\\...\\2026\\M_05"_s},
    };
    int codigo = 700;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString() + " " + c.anoMes.toStdString());
        // A code of its own for each case keeps the list at one row, although the rows of earlier
        // cases stay in the table.
        ++codigo;
        // The row goes straight into the table, and its Doc_Path names the outside folder, where a
        // file "x" does exist.
        conn().exec(u"INSERT INTO Doc_HouseExpo (Doc_CodPai, Doc_Unit, Doc_Referencia, Doc_Arquivo, Doc_Path, "
                    "Doc_AnoMes, Doc_UsuHora) VALUES (:c, 'U_Fornecedor', 'R', :a, :p, :m, :h)"_s,
                    {{u"c"_s, codigo},
                     {u"a"_s, c.arquivo},
                     {u"p"_s, fora},
                     {u"m"_s, c.anoMes},
                     {u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(9, 0))}});
        auto f = tela(u"U_Fornecedor"_s, codigo);
        ASSERT_EQ(f->qyDoc.recordCount(), 1);
        ts.messages().clear();
        f->DBGrid1DblClick();
        EXPECT_EQ(ts.messages().lastText(), u"O caminho especificado não foi encontrado.\r\rAVISAR SUPERVISÃO"_s);
        f->SB_Apagar->click();
        // One message from the double click and one from the delete button, so no question was
        // asked in between.
        EXPECT_EQ(ts.messages().count(), 2) << "refused before any question";
        EXPECT_EQ(ts.messages().lastText(), u"O caminho especificado não foi encontrado.\r\rAVISAR SUPERVISÃO"_s);
        EXPECT_EQ(linhas(u"Doc_CodPai = %1"_s.arg(codigo)), 1);
    }
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fora + u"/x"_s));
    EXPECT_TRUE(QFileInfo::exists(fora + u"/segredo"_s));
    // Together with the two files still in place, this shows that nothing was moved within the
    // outside folder either.
    EXPECT_TRUE(QDir(fora + u"/Delete"_s).isEmpty());
}

TEST_F(VincularDocsTest, TheWorkbookListsTheAttachments)
{
    auto f = tela();
    grava(*f, u"g.pdf"_s, u"PRIMEIRO"_s);
    grava(*f, u"h.doc"_s, u"SEGUNDO"_s);
    // Starting from the last row makes the check on recNo meaningful: the count begins at 0, so 0
    // means the cursor was moved back.
    f->qyDoc.last();
    f->SB_Excel->click();
    ASSERT_FALSE(f->ArquivoExcel.isEmpty());
    EXPECT_TRUE(f->SB_Excel->isEnabled());
    EXPECT_EQ(f->ProgressBar1->value(), 0);
    EXPECT_EQ(f->qyDoc.recNo(), 0) << "back on the first row";

    const QJsonObject cells = testsupport::workbookDump(f->ArquivoExcel).value(u"cells"_s).toObject();
    auto celula = [&](const QString& a) { return cells.value(a).toObject(); };
    auto valor = [&](const QString& a) { return celula(a).value(u"value"_s).toString(); };
    EXPECT_EQ(valor(u"A1"_s), u"Fornecedor - ALFA"_s);
    // The title is merged across A to H, the eight columns of the list.
    EXPECT_EQ(testsupport::mergedRanges(f->ArquivoExcel), QJsonArray{u"A1:H1"_s});
    EXPECT_EQ(celula(u"A1"_s).value(u"colour"_s).toString(), u"FF0000"_s);
    // The colour of the heading row reaches X, well past the last title in H.
    EXPECT_EQ(celula(u"X3"_s).value(u"colour"_s).toString(), u"0000FF"_s);
    const QStringList titulos{u"Data"_s,       u"Hora"_s,    u"Path"_s,    u"Arquivo"_s,
                              u"Referência"_s, u"Usuário"_s, u"Windows"_s, u"Máquina"_s};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(valor(QChar(u'A' + c) + u"3"_s), titulos[c]);
    EXPECT_EQ(valor(u"A4"_s), u"14/05/2026"_s);
    // The date is written as text, so it reads 14/05/2026 whatever the reader's regional settings;
    // the hour beside it is a real time value with its own format.
    EXPECT_EQ(celula(u"A4"_s).value(u"type"_s).toString(), u"str"_s);
    EXPECT_EQ(celula(u"A4"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(valor(u"B4"_s), u"10:20:30"_s);
    EXPECT_EQ(celula(u"B4"_s).value(u"type"_s).toString(), u"time"_s);
    EXPECT_EQ(celula(u"B4"_s).value(u"format"_s).toString(), u"hh:mm:ss"_s);
    // Columns C to H of the first attachment, in the order of the titles above.
    const QStringList linha4{u"\\\\...\\2026\\M_05"_s, u"g.pdf"_s, u"PRIMEIRO"_s, u"ANA"_s, sys::osUserName(),
                             sys::hostName()};
    for (int c = 0; c < 6; ++c) {
        const QString a = QChar(u'C' + c) + u"4"_s;
        EXPECT_EQ(valor(a), linha4[c]) << a.toStdString();
        EXPECT_EQ(celula(a).value(u"format"_s).toString(), u"@"_s) << a.toStdString();
    }
    // Both rows carry the same fixed time, and the second one saved comes second.
    EXPECT_EQ(valor(u"D5"_s), u"h.doc"_s);
    EXPECT_EQ(valor(u"E5"_s), u"SEGUNDO"_s);

    // A failure says so and gives the button and the list back.
    const QString bloqueado = ts.folder() + u"/bloqueado"_s;
    // A plain file stands where a folder would have to be, so the export folder below it cannot be
    // created.
    QFile arquivo(bloqueado);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ts.session().settings().setValue(u"paths/export"_s, bloqueado + u"/sub"_s);
    f->qyDoc.last();
    ts.messages().clear();
    f->SB_Excel->click();
    EXPECT_EQ(ts.messages().count(), 1);
    // Only the beginning is compared, leaving room for whatever follows it.
    EXPECT_TRUE(ts.messages().lastText().startsWith(u"Erro ao gerar EXCEL"_s));
    EXPECT_TRUE(f->SB_Excel->isEnabled());
    EXPECT_EQ(f->ProgressBar1->value(), 0);
    EXPECT_EQ(f->qyDoc.recNo(), 0);
    EXPECT_EQ(f->DBGrid1->dataSource(), &f->DS_Doc) << "the grid follows the list again";
}

// The service opens the screen with the caller's key, code and title.
TEST_F(VincularDocsTest, TheServiceOpensTheScreenOfTheRecord)
{
    attachments::Servico servico;
    // The service is a local object that stays installed by its address, so it is uninstalled
    // below before it goes out of scope.
    attachments::install(&servico);
    QWidget owner;
    QString unit, codigo, titulo;
    // Registered before the call, because the screen is handled while AbreVincularDocs is running.
    // The texts are copied out, so the checks below do not depend on the screen still existing.
    ts.screens().add<TF_VincularDocs>([&](TF_VincularDocs& f) {
        unit = f.Ed_Unit->text();
        codigo = f.Ed_Codi->text();
        titulo = f.Ed_TP1->text();
        EXPECT_EQ(f.parentWidget(), &owner);
        // The list is already open at this point, so the caller has nothing to load itself.
        EXPECT_TRUE(f.qyDoc.active());
        return 0;
    });
    attachments::AbreVincularDocs(owner, u"U_Fornecedor"_s, u"901"_s, u"Fornecedor - ALFA FANT"_s);
    attachments::install(nullptr);
    EXPECT_EQ(unit, u"U_Fornecedor"_s);
    EXPECT_EQ(codigo, u"901"_s);
    EXPECT_EQ(titulo, u"Fornecedor - ALFA FANT"_s);
}

} // namespace
