/*
 * Carries out the main menu's commands, most of them by opening a screen by its class name with
 * preset values for its controls. The Abre methods go through abre to openScreen, and those whose
 * screen works on a shared query open that query first and close it afterwards. The same class
 * switches the language, enforces the age limit of the running version, changes the default
 * printer and prepares help mail, with session() as the shared state. TF_MenuGeralSub offers four
 * of the screens in a small chooser, and TF_ConstantesView displays the session constants read
 * only.
 */
#include "U_MenuGeral.h"

#include "app/AppScreens.h"
#include "platform/ui/ScrollPage.h"
#include "data/U_DM_Central.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Sys.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These texts are handed to the screens as they stand, and kTruck is also compared with the type a
// caller passes. The comparison is case sensitive: "Truck" would be handled as a type other than
// trucking.
const QString kTruck = QStringLiteral("truck");
const QString kDesp = QStringLiteral("desp");
const QString kServ = QStringLiteral("serv");

// Each setting may be missing: without the help base AbreManuais only warns, without the support
// mailbox the recipient stays empty, and without the developer mode its commands are refused.
const QString kSettingHelpBase = QStringLiteral("help/base");
const QString kSettingSupportMail = QStringLiteral("help/supportMail");
const QString kSettingDeveloper = QStringLiteral("developer/mode");

// Separates the paragraphs of a message given to MD.execute.
const QString kBreak2 = QStringLiteral("\r\r");

// Closes the query before replacing its text, since it may still be open from earlier use.
// Reopening reads the table afresh, and the screen starts on the first terminal by name.
void preparaTerminal()
{
    db::Query& q = session().cad1().qyTerminal;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT * from Terminal") << QStringLiteral("ORDER By Te_Nome");
    q.open();
    q.first();
}

void preparaPortos()
{
    db::Query& q = session().cad1().qyPorto;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT * from Portos") << QStringLiteral("ORDER By Po_Nome");
    q.open();
    q.first();
}

// The registrations opened with a query the screen browses: the query is set
// up before and closed after the screen.
void abreTerminal(QWidget* owner)
{
    preparaTerminal();
    openScreen(QStringLiteral("TF_Terminal"), {}, owner);
    // Relies on openScreen returning only once the screen is finished. With a screen that stayed
    // open, this would take away the rows it is browsing.
    session().cad1().qyTerminal.close();
}

void abrePortos(QWidget* owner)
{
    preparaPortos();
    openScreen(QStringLiteral("TF_Portos"), {}, owner);
    session().cad1().qyPorto.close();
}

// A key names a control, or a control and one of its properties after a dot, and values are texts,
// hence "False". EdFinan is sent even for the ordinary view, as an empty text.
ScreenParams clientePre(bool financeiro)
{
    if (!financeiro)
        return {{QStringLiteral("EdFinan"), QString()}};
    // The financial view of the clients must not add clients.
    return {{QStringLiteral("EdFinan"), QStringLiteral("financeiro")},
            {QStringLiteral("SB_Inclusao.enabled"), QStringLiteral("False")}};
}

} // namespace

TF_MenuGeral::TF_MenuGeral(QWidget* owner) : ui::Form(owner, TitleButtons::Kept)
{
    setObjectName(QStringLiteral("F_MenuGeral"));
    setWindowTitle(QStringLiteral("F_MenuGeral"));
    Panel1 = new QLabel(QStringLiteral("Chamada ao Menu"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    registerTexts();
    // The program's own screens the dispatcher opens by class name.
    registerAppScreens();
}

TF_MenuGeral::~TF_MenuGeral()
{
    // The dialog goes before the printer it works on.
    delete PrintDialog1;
    // QPrinter is not a QObject, so no parent would free it. Both pointers stay null when the
    // printer command was never used, and deleting null does nothing.
    delete printer_;
}

// Makes the menu the owner of the screens it opens. TF_MenuGeralSub calls openScreen itself, to be
// the owner in its turn.
void TF_MenuGeral::abre(const QString& className, const ScreenParams& params)
{
    openScreen(className, params, this);
}

// Services and AbreDespacho share the TF_ReservaPre screen and differ only in Epp_Serv, "serv"
// here and "desp" there.
void TF_MenuGeral::AbreServicos()
{
    abre(QStringLiteral("TF_ReservaPre"), {{QStringLiteral("Epp_Serv"), kServ}, {QStringLiteral("Epp_ExpImp"), QString()}});
}

void TF_MenuGeral::AbreDespacho()
{
    abre(QStringLiteral("TF_ReservaPre"), {{QStringLiteral("Epp_Serv"), kDesp}, {QStringLiteral("Epp_ExpImp"), QString()}});
}

void TF_MenuGeral::AbreTruckPre() { abre(QStringLiteral("TF_TruckPre")); }
void TF_MenuGeral::AbreMoedaPre() { abre(QStringLiteral("TF_MoedaPre")); }
void TF_MenuGeral::AbreFornecedorPre() { abre(QStringLiteral("TF_FornecedorPre")); }
void TF_MenuGeral::AbreClientePre() { abre(QStringLiteral("TF_ClientePre"), clientePre(false)); }
void TF_MenuGeral::AbreClienteFinanceiro() { abre(QStringLiteral("TF_ClientePre"), clientePre(true)); }
void TF_MenuGeral::AbrePaisPre() { abre(QStringLiteral("TF_PaisPre")); }
void TF_MenuGeral::AbreCidadePre() { abre(QStringLiteral("TF_CidadePre")); }
void TF_MenuGeral::AbreVendedorPre() { abre(QStringLiteral("TF_VendedorPre")); }
void TF_MenuGeral::AbreMotoristaPre() { abre(QStringLiteral("TF_MotoristaPre")); }
void TF_MenuGeral::AbreVeiculoPre() { abre(QStringLiteral("TF_VeiculoPre")); }
void TF_MenuGeral::AbreTipoVeiculoPre() { abre(QStringLiteral("TF_TipoVeiculoPre")); }
void TF_MenuGeral::AbreMercadoria() { abre(QStringLiteral("TF_Mercadoria")); }
void TF_MenuGeral::AbreEmbalagem() { abre(QStringLiteral("TF_Embalagem")); }
void TF_MenuGeral::AbreTerminal() { abreTerminal(this); }
void TF_MenuGeral::AbrePortos() { abrePortos(this); }

// Same pattern as the terminals and ports: the screen gets no parameters and finds its rows in the
// session's qyNFPar, so the query must be open before abre and closed only after it.
void TF_MenuGeral::AbreNFParametro()
{
    db::Query& q = session().fin().qyNFPar;
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT * from NFParametro") << QStringLiteral("Order By NFP_PortoNome");
    q.open();
    q.first();
    abre(QStringLiteral("TF_NF_Parametro"));
    q.close();
}

void TF_MenuGeral::AbreTxOutroClassePre()
{
    abre(QStringLiteral("TF_TxOutroClassePre"), {{QStringLiteral("EdParInicio"), QStringLiteral("menu")}});
}

void TF_MenuGeral::AbreTaxas() { abre(QStringLiteral("TF_Taxas")); }
void TF_MenuGeral::AbreAgenda() { abre(QStringLiteral("TF_Agenda")); }
void TF_MenuGeral::AbreBancoRecibosPre() { abre(QStringLiteral("TF_BancoRecibosPre")); }
void TF_MenuGeral::AbreInvoiceRelatPre() { abre(QStringLiteral("TF_InvoiceRelatPre")); }
void TF_MenuGeral::AbreInvoicePgtoPre() { abre(QStringLiteral("TF_InvoicePgtoPre")); }
void TF_MenuGeral::AbreCotaTruckPre() { abre(QStringLiteral("TF_CotaTruckPre")); }
void TF_MenuGeral::AbreCotaTruckRelatPre() { abre(QStringLiteral("TF_CotaTruck_RelatPre")); }

// The same screen serves AbreResultadoPL; only EdPar tells them apart, "Mas" here and "PL" there.
void TF_MenuGeral::AbreResultadoMaster()
{
    abre(QStringLiteral("TF_ResultPeriodoPre"), {{QStringLiteral("EdPar"), QStringLiteral("Mas")}});
}

void TF_MenuGeral::AbreResultadoPL()
{
    abre(QStringLiteral("TF_ResultPeriodoPre"), {{QStringLiteral("EdPar"), QStringLiteral("PL")}});
}

// Here the type goes to L_Tipo and EdPar takes the second argument, while AbreServCustoRelatPre
// sends its type in EdPar. The two are easily confused.
void TF_MenuGeral::AbreCostServRelatPre(const QString& tipo, const QString& par)
{
    abre(QStringLiteral("TF_Cost_ServRelatPre"), {{QStringLiteral("L_Tipo"), tipo}, {QStringLiteral("EdPar"), par}});
}

void TF_MenuGeral::AbreServCustoRelatPre(const QString& tipo)
{
    abre(QStringLiteral("TF_ServCusto_RelatPre"), {{QStringLiteral("EdPar"), tipo}});
}

void TF_MenuGeral::AbreResultHouRelatPre() { abre(QStringLiteral("TF_ResultHouRelatPre")); }
void TF_MenuGeral::AbreHousePeriodoPre() { abre(QStringLiteral("TF_HousePeriodoPre")); }
void TF_MenuGeral::AbreMercadoriaPeriodoPre() { abre(QStringLiteral("TF_MercadoriaPeriodoPre")); }

void TF_MenuGeral::AbreRecEmitidoPre(const QString& tipo)
{
    abre(QStringLiteral("TF_RecEmitidoPre"), {{QStringLiteral("L_Tipo"), tipo}});
}

void TF_MenuGeral::AbreRecAbertoTruckPre() { abre(QStringLiteral("TF_RecAbertoTruckPre")); }

void TF_MenuGeral::AbreRecAbertoServPre(const QString& tipo)
{
    abre(QStringLiteral("TF_RecAbertoServPre"), {{QStringLiteral("L_Tipo"), tipo}});
}

void TF_MenuGeral::AbreResPeriodoServ()
{
    abre(QStringLiteral("TF_ResPeriodoPre"), {{QStringLiteral("Epp_Serv"), kServ}, {QStringLiteral("Epp_ExpImp"), QString()}});
}

void TF_MenuGeral::AbreResPeriodoDesp()
{
    abre(QStringLiteral("TF_ResPeriodoPre"), {{QStringLiteral("Epp_Serv"), kDesp}, {QStringLiteral("Epp_ExpImp"), QString()}});
}

// The ND screens take the type in Ed_Tipo, unlike the receipt screens of AbreRecEmitidoPre and
// AbreRecAbertoServPre, which take it in L_Tipo.
void TF_MenuGeral::AbreNDEmitidaPre(const QString& tipo)
{
    abre(QStringLiteral("TF_NDEmitidaPre"), {{QStringLiteral("Ed_Tipo"), tipo}});
}

void TF_MenuGeral::AbreNDAbertoPre(const QString& tipo)
{
    abre(QStringLiteral("TF_NDAbertoPre"), {{QStringLiteral("Ed_Tipo"), tipo}});
}

void TF_MenuGeral::AbreTruckCustoRelatPre() { abre(QStringLiteral("TF_TruckCusto_RelatPre")); }

// Only "truck" adds the L_Tipo text; for another type L_Tipo is not sent at all.
void TF_MenuGeral::AbreComiCliRelPre(const QString& tipo)
{
    ScreenParams params{{QStringLiteral("Ed_Tipo"), tipo}};
    if (tipo == kTruck)
        params.append({QStringLiteral("L_Tipo"), QStringLiteral("TRUCKING")});
    abre(QStringLiteral("TF_ComiCliRelPre"), params);
}

void TF_MenuGeral::AbreSeaHouRelatPre() { abre(QStringLiteral("TF_Sea_HouRelatPre")); }
void TF_MenuGeral::AbreAirHouRelatPre() { abre(QStringLiteral("TF_Air_HouRelatPre")); }

// The number in a key counts the choices from zero, so 2 and 3 are the third and fourth. "desp"
// sends Ed_Pai plus two entries that disable them; "truck" sends Ed_Pai alone.
void TF_MenuGeral::abreRanking(const QString& tipo)
{
    ScreenParams params{{QStringLiteral("Ed_Pai"), tipo}};
    // The last two rankings exist for trucking only.
    if (tipo != kTruck)
        params << qMakePair(QStringLiteral("RG_Ranking.2.enabled"), QStringLiteral("False"))
               << qMakePair(QStringLiteral("RG_Ranking.3.enabled"), QStringLiteral("False"));
    abre(QStringLiteral("TF_RankingPre"), params);
}

void TF_MenuGeral::AbreRankingTruck() { abreRanking(kTruck); }
void TF_MenuGeral::AbreRankingDesp() { abreRanking(kDesp); }
void TF_MenuGeral::AbreRankingServ() { abreRanking(kServ); }
void TF_MenuGeral::AbreHouDelPeriodoPre() { abre(QStringLiteral("TF_Hou_DelPeriodoPre")); }
void TF_MenuGeral::AbreChangeViewPre() { abre(QStringLiteral("TF_ChangeView_Pre")); }

void TF_MenuGeral::AbreSenha()
{
    db::Query& q = session().geral().qySenha;
    q.close();
    q.SQL.clear();
    // selectSenha supplies the statement up to here and the order clause is appended, so its text
    // must not end in an order clause of its own.
    q.SQL << TDM_Geral::selectSenha() << QStringLiteral("Order by SEN_Nome");
    q.open();
    // The user's own row, by the whole name (a prefix could land on another user).
    q.locate(QStringLiteral("Sen_Nome"), {session().constantes().ENome}, db::LocateOptions{true, false});
    abre(QStringLiteral("TF_Senha"));
    q.close();
}

void TF_MenuGeral::AbreSobre() { abre(QStringLiteral("TAboutBox")); }

void TF_MenuGeral::AbreFim()
{
    abre(QStringLiteral("TF_fim"),
         {{QStringLiteral("LabVersao"), Tr(QStringLiteral("Versão")) + QStringLiteral(": ") + session().constantes().EVersao}});
}

// ---------------------------------------------------------------- language

void TF_MenuGeral::aplicaIdioma(const QString& codigo)
{
    // AplicaIdioma, with a capital A, is a different function from this method and takes no
    // argument, so the code has to be stored first. The default locale is set last, so that it has
    // the final word.
    session().constantes().EdTraducao = codigo;
    AplicaIdioma();
    // Dates "dd/MM/yyyy", "," decimals and "." thousands whatever the language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// The codes are texts. The help methods below test for "2" and "3" and treat anything else as
// Portuguese, so a new language needs a branch in each of them.
void TF_MenuGeral::IdiomaPortugues() { aplicaIdioma(QStringLiteral("1")); }
void TF_MenuGeral::IdiomaIngles() { aplicaIdioma(QStringLiteral("2")); }
void TF_MenuGeral::IdiomaEspanhol() { aplicaIdioma(QStringLiteral("3")); }

// ---------------------------------------------------------------- version age

void TF_MenuGeral::ConferePrazoVersao()
{
    Session& s = session();
    // Called before HojeServidor is read, so that the age is counted from a fresh server date
    // rather than from one kept since login.
    PegaDataServidor();
    TF_Constantes& c = s.constantes();
    const QDate running = text::parseDate(c.ECheckVer1);
    const QDate today = c.HojeServidor;
    const QDate newest = VersaoMaisNova();
    // Nothing to compare before a build date is known, and nothing to say to
    // the newest build itself.
    if (!newest.isValid() || !running.isValid() || !(running < newest))
        return;
    // The age counts from the newest version's date, not from the running one's, so even a very
    // old build gets the full term. If the newest is from day 10, days up to 13 pass silently,
    // days 14 to 21 bring the reminder, and from day 22 the program closes. An invalid server date
    // makes daysTo return 0, which passes silently too.
    const qint64 idade = newest.daysTo(today);
    if (idade <= 3)
        return;
    const QString versoes = kBreak2 + Tr(QStringLiteral("Versão em uso:")) + QLatin1Char(' ') + text::formatDate(running)
        + kBreak2 + Tr(QStringLiteral("Versão Nova:")) + QLatin1Char(' ') + text::formatDate(newest);
    if (idade <= 11) {
        MD.execute(Tr(QStringLiteral("Necessário atualizar esta versão.")) + versoes, ui::mkInformation, PegaIdioma());
        return;
    }
    MD.execute(Tr(QStringLiteral("O Prazo desta versão expirou e será fechada.")) + versoes, ui::mkWarning, PegaIdioma());
    // The exit is recorded before Terminate, while the session is still there to write it.
    GravaSaidaLogSenha();
    s.Terminate();
}

// ---------------------------------------------------------------- printer

void TF_MenuGeral::TrocaImpressoraPadrao()
{
    // Anything other than an explicit Yes, including a dismissed message, leaves the printer
    // alone.
    if (MD.execute(Tr(QStringLiteral("A IMPRESSORA PADRÃO DO WINDOWS SERÁ ALTERADA.")) + kBreak2
                       + Tr(QStringLiteral("DESEJA REALMENTE MODIFICAR ?")) + QStringLiteral("\r"),
                   ui::mkWarning, PegaIdioma(), ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    // Built at the first use and kept for later ones; the destructor frees both.
    if (!PrintDialog1) {
        printer_ = new QPrinter;
        PrintDialog1 = new QPrintDialog(printer_, this);
        PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    }
    // The print system's default for this user (CUPS: the lpoptions default):
    // every program the user runs, this one included, prints there next.
    const QString arquivo = sys::printerOptionsFile(session().settings());
    // Read again at each call because other programs can change the default in the meantime. It
    // serves both to preselect the printer and to notice below that nothing changed.
    const QString atual = sys::defaultPrinterName(arquivo);
    if (!atual.isEmpty())
        printer_->setPrinterName(atual);
    if (ui::showModal(*PrintDialog1) != QDialog::Accepted)
        return;
    const QString escolhida = printer_->printerName();
    // Choosing the printer that is already the default writes nothing, and an empty name could not
    // serve as a default.
    if (escolhida.isEmpty() || escolhida == atual)
        return;
    // Success is silent; only a failed write is reported.
    if (!sys::setDefaultPrinter(arquivo, escolhida))
        MD.execute(Tr(QStringLiteral("Não foi possível alterar a impressora padrão.")), ui::mkError, PegaIdioma());
}

// ---------------------------------------------------------------- help

QString TF_MenuGeral::paginaManual(const QString& idioma)
{
    // Gives a path relative to the configured help base, for example
    // "help/manuais/truck/I_Menu.htm" for language "2". AbreManuais puts the base in front.
    QString letra = QStringLiteral("P");
    if (idioma == QLatin1String("2"))
        letra = QStringLiteral("I");
    else if (idioma == QLatin1String("3"))
        letra = QStringLiteral("E");
    return QStringLiteral("help/manuais/truck/") + letra + QStringLiteral("_Menu.htm");
}

QString TF_MenuGeral::assuntoAjuda(int item, const QString& idioma)
{
    // Rows are languages and columns are items, so item 1 in language "3" reads row 2, column 1:
    // "Enviar Sugerencias". The texts are picked here by language code and do not pass through Tr.
    static const char* const textos[3][3] = {
        {"Enviar Dúvidas", "Enviar Sugestões", "Agendar Treinamento"},
        {"Send Questions", "Send Suggestions", "Schedule Training"},
        {"Enviar Dudas", "Enviar Sugerencias", "Agendar Capacitación"},
    };
    int lingua = 0;
    if (idioma == QLatin1String("2"))
        lingua = 1;
    else if (idioma == QLatin1String("3"))
        lingua = 2;
    // Guards the table lookup: an item outside 0 to 2 gives an empty subject instead of reading
    // past the row.
    if (item < 0 || item > 2)
        return QString();
    return QString::fromUtf8(textos[lingua][item]);
}

void TF_MenuGeral::AbreManuais()
{
    const QString base = session().settings().value(kSettingHelpBase).toString().trimmed();
    // The value was trimmed, so a setting of blanks alone counts as not configured.
    if (base.isEmpty()) {
        MD.execute(Tr(QStringLiteral("Endereço das páginas de ajuda não configurado.")), ui::mkWarning, PegaIdioma());
        return;
    }
    // The base may be configured with or without its final slash; one is added only when missing.
    const QString endereco = base + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
        + paginaManual(session().constantes().EdTraducao);
    const QUrl url(endereco);
    // openUrl only hands the address to the desktop. True means the request was accepted, not that
    // the page was loaded, so a page that fails later shows no message here.
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        MD.execute(Tr(QStringLiteral("Erro na conexão internet.")), ui::mkError, PegaIdioma());
}

void TF_MenuGeral::EnviaDuvidas() { EnviaEmailAjuda(assuntoAjuda(0, session().constantes().EdTraducao)); }
void TF_MenuGeral::EnviaSugestoes() { EnviaEmailAjuda(assuntoAjuda(1, session().constantes().EdTraducao)); }
void TF_MenuGeral::AgendaTreinamento() { EnviaEmailAjuda(assuntoAjuda(2, session().constantes().EdTraducao)); }

void TF_MenuGeral::EnviaEmailAjuda(const QString& assunto)
{
    Session& s = session();
    // Refreshes the server's date and time, which the "enviado" line of the body quotes.
    PegaDataServidor();
    TF_Constantes& c = s.constantes();
    QString escreva = QStringLiteral("Escreva sua mensagem abaixo:");
    if (c.EdTraducao == QLatin1String("2"))
        escreva = QStringLiteral("Type your message below:");
    else if (c.EdTraducao == QLatin1String("3"))
        escreva = QStringLiteral("Escribe tu mensaje abajo:");
    // The body starts with an empty line and the prompt, leaves five empty lines for the message,
    // and ends with the sending time and the user's name, signature and department.
    QStringList corpo;
    corpo << QString() << escreva;
    for (int i = 0; i < 5; ++i)
        corpo << QString();
    // The plus signs bind before <<, so the date and time form a single line and the three user
    // fields one line each.
    corpo << Tr(QStringLiteral("enviado")) + QStringLiteral(": ") + text::formatDate(c.HojeServidor) + QStringLiteral("  ")
            + text::formatTime(c.AgoraServidor.time())
          << c.ENome << c.EAssinatura << c.EDepartamento;
    // Without a configured support mailbox the user types the recipient.
    const QString suporte = s.settings().value(kSettingSupportMail).toString().trimmed();
    // The subject is used three times: as window caption, in L_ParaFanta, and in the mail's
    // subject after the EdOneCopy text. A configured mailbox gets a closing semicolon, even though
    // it stands alone. The two buttons named here are hidden for this use.
    abre(QStringLiteral("TF_Email"),
         {{QStringLiteral("SB_PegaOut.visible"), QStringLiteral("False")},
          {QStringLiteral("SB_PegaEmail.visible"), QStringLiteral("False")},
          {QStringLiteral("Caption"), assunto},
          {QStringLiteral("L_ParaFanta"), assunto},
          {QStringLiteral("Ed_Assunto"), c.EdOneCopy + QStringLiteral(" - ") + assunto},
          {QStringLiteral("MemoPara"), suporte.isEmpty() ? QString() : suporte + QLatin1Char(';')},
          {QStringLiteral("M_Corpo"), corpo.join(QLatin1Char('\n'))},
          {QStringLiteral("EditParam"), QStringLiteral("Ajuda")}});
}

// ---------------------------------------------------------------- developer

bool TF_MenuGeral::desenvolvimento()
{
    // Shows the refusal itself, so a caller only has to stop on false. A setting that was never
    // written counts as false.
    if (session().settings().value(kSettingDeveloper, false).toBool())
        return true;
    MD.execute(Tr(QStringLiteral("RESERVADO PARA DESENVOLVIMENTO")), ui::mkInformation, PegaIdioma());
    return false;
}

void TF_MenuGeral::AbreTesteManutencao()
{
    if (desenvolvimento())
        abre(QStringLiteral("TF_EndTeste"));
}

void TF_MenuGeral::TesteDesenvolvimento()
{
    desenvolvimento();
}

void TF_MenuGeral::MostraConstantes()
{
    if (!desenvolvimento())
        return;
    // Built on each call, so it shows the constants as they are now. Being a local object, it is
    // destroyed on return, which is sound because showModal waits for it to close.
    TF_ConstantesView view(this);
    ui::showModal(view);
}

// ---------------------------------------------------------------- TF_MenuGeralSub

TF_MenuGeralSub::TF_MenuGeralSub(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_MenuGeralSub"));
    setWindowTitle(QStringLiteral("Abre Cadastro / Arquivo"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    RG_Opcao = new QGroupBox(QStringLiteral("Escolher a opção:"), this);
    RG_Opcao->setObjectName(QStringLiteral("RG_Opcao"));
    RG_OpcaoButtons = new QButtonGroup(this);
    RG_OpcaoButtons->setObjectName(QStringLiteral("RG_OpcaoButtons"));
    auto* grid = new QGridLayout(RG_Opcao);
    // The position in this list becomes the button's id, and AbreOpcao switches on that id.
    // Reordering or inserting an entry needs the same change in its cases.
    const char* const itens[] = {"Cliente", "Portos", "Vendedor", "Terminal"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(itens[i]), RG_Opcao);
        b->setObjectName(QStringLiteral("RG_Opcao_%1").arg(i));
        RG_OpcaoButtons->addButton(b, i);
        // Two columns, filled down each column first.
        grid->addWidget(b, i % 2, i / 2);
    }
    // Makes sure a choice exists from the start; with no button checked, itemIndex returns -1 and
    // confirming would open nothing.
    setItemIndex(0);

    SB_Confirma = new QPushButton(QStringLiteral("Confirma"), this);
    SB_Confirma->setObjectName(QStringLiteral("SB_Confirma"));
    SB_Sair = new QPushButton(QStringLiteral("Fechar"), this);
    SB_Sair->setObjectName(QStringLiteral("SB_Sair"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SB_Confirma);
    buttons->addWidget(SB_Sair);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Opcao);
    box->addLayout(buttons);
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(SB_Confirma, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Sair, &QPushButton::clicked, this, ui::guard([this] { SB_SairClick(); }));
    registerTexts();
}

int TF_MenuGeralSub::itemIndex() const
{
    return RG_OpcaoButtons->checkedId();
}

// An index without a button is ignored and the current choice stays.
void TF_MenuGeralSub::setItemIndex(int index)
{
    if (QAbstractButton* b = RG_OpcaoButtons->button(index))
        b->setChecked(true);
}

void TF_MenuGeralSub::SB_ConfirmaClick()
{
    // The chosen screen runs first, with this chooser as its owner; closing comes only after it
    // returns.
    AbreOpcao();
    close();
}

void TF_MenuGeralSub::SB_SairClick()
{
    close();
}

void TF_MenuGeralSub::AbreOpcao()
{
    // Ports and terminals go through the same helpers as in the main menu, so their queries are
    // prepared and closed here too. Clients open in the ordinary view, never the financial one.
    switch (itemIndex()) {
    case 0:
        openScreen(QStringLiteral("TF_ClientePre"), clientePre(false), this);
        break;
    case 1:
        abrePortos(this);
        break;
    case 2:
        openScreen(QStringLiteral("TF_VendedorPre"), {}, this);
        break;
    case 3:
        abreTerminal(this);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- TF_ConstantesView

QStringList TF_ConstantesView::camposInicio()
{
    // Each name serves three times: as the key given to the constants' value method, as the row's
    // label and as the edit's object name. It must therefore be spelled as value expects it.
    return {QStringLiteral("ENome"), QStringLiteral("EUsuCodigo"), QStringLiteral("EAssinatura"), QStringLiteral("ECidade"),
            QStringLiteral("EDepartamento"), QStringLiteral("ETelefone"), QStringLiteral("EFax"), QStringLiteral("EEmail"),
            QStringLiteral("ECPF"), QStringLiteral("ENrCartao"), QStringLiteral("EEmpresa"), QStringLiteral("EFilial"),
            QStringLiteral("EFCod"), QStringLiteral("EVersao"), QStringLiteral("EDataServ"), QStringLiteral("EFilialCod"),
            QStringLiteral("EFilialNome"), QStringLiteral("EVendCod"), QStringLiteral("EVendNome"), QStringLiteral("ECodLogSen"),
            QStringLiteral("ECheckVer1"), QStringLiteral("Ed_PathAnexo"), QStringLiteral("Ed_EspaPath")};
}

QStringList TF_ConstantesView::camposSistema()
{
    return {QStringLiteral("EdTraducao"), QStringLiteral("EdSenhaEmail"), QStringLiteral("EdExterior"),
            QStringLiteral("EdTaxaContabil"), QStringLiteral("EdInvParticular"), QStringLiteral("EdNF_Eletronica"),
            QStringLiteral("EdInvConceitos"), QStringLiteral("Ed_CheckBco")};
}

QStringList TF_ConstantesView::camposPais()
{
    // CB_LocMoedas is missing from this list because it holds several texts; the constructor joins
    // them and adds that row itself.
    return {QStringLiteral("EdLocSigla"), QStringLiteral("EdLocNome"), QStringLiteral("EdLocPais"),
            QStringLiteral("EdLocPaisUp"), QStringLiteral("EdLocIVA"), QStringLiteral("EdLocValorIVA"),
            QStringLiteral("EdLocCE_Mas"), QStringLiteral("EdLocCE_Hou"), QStringLiteral("EdLocCentavo"),
            QStringLiteral("EdLocCidade"), QStringLiteral("EdLocBairro"), QStringLiteral("EdLoc_CNPJ"),
            QStringLiteral("EdLoc_LI"), QStringLiteral("EdLocSiscarga"), QStringLiteral("Ed_Grupo"),
            QStringLiteral("EdOneCopy"), QStringLiteral("EdTemp")};
}

TF_ConstantesView::TF_ConstantesView(QWidget* owner) : ui::Form(owner, TitleButtons::Kept)
{
    setObjectName(QStringLiteral("F_Constantes"));
    setWindowTitle(QStringLiteral("Constantes"));
    const TF_Constantes& c = session().constantes();

    // Holds a copy of the value as text, so constants that change while the window is open are not
    // followed.
    auto campo = [this](const QString& name, const QString& value, QWidget* parent) {
        auto* e = new QLineEdit(value, parent);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    // Builds a two-column form without a parent; the caller wraps it in a ScrollPage, and addTab
    // then makes PageControl1 the owner of that.
    auto pagina = [&](const QStringList& campos) {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        for (const QString& name : campos)
            form->addRow(name, campo(name, c.value(name), page));
        return page;
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(new ui::ScrollPage(nullptr, pagina(camposInicio())), QStringLiteral("INICIO"));
    PageControl1->addTab(new ui::ScrollPage(nullptr, pagina(camposSistema())), QStringLiteral("ppSys - 1"));
    QWidget* pais = pagina(camposPais());
    // The cast holds because pagina always gives its page a QFormLayout. The row is added before
    // the page is wrapped and becomes a tab.
    static_cast<QFormLayout*>(pais->layout())
        ->addRow(QStringLiteral("CB_LocMoedas"), campo(QStringLiteral("CB_LocMoedas"), c.CB_LocMoedas.join(QStringLiteral(", ")), pais));
    PageControl1->addTab(new ui::ScrollPage(nullptr, pais), QStringLiteral("PAIS"));

    auto* niveis = new QWidget;
    auto* grid = new QGridLayout(niveis);
    // Levels count from 1, so E_Niv needs at least 101 entries and entry 0 is not shown. They fill
    // 25 rows downwards, each level taking two grid columns, number and value: level 26 goes to
    // row 0, columns 2 and 3, and level 100 to row 24, columns 6 and 7.
    for (int n = 1; n <= 100; ++n) {
        const QString name = QStringLiteral("E_Niv%1").arg(n);
        const int row = (n - 1) % 25;
        const int col = (n - 1) / 25;
        grid->addWidget(new QLabel(QString::number(n), niveis), row, col * 2);
        grid->addWidget(campo(name, c.E_Niv[n], niveis), row, col * 2 + 1);
    }
    PageControl1->addTab(new ui::ScrollPage(nullptr, niveis), QStringLiteral("NIVEIS"));

    BB_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    BB_Fechar->setObjectName(QStringLiteral("BB_Fechar"));
    BB_Fechar->setToolTip(QStringLiteral("Fechar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(PageControl1);
    box->addLayout(buttons);

    connect(BB_Fechar, &QPushButton::clicked, this, &QDialog::accept);
    registerTexts();
}
