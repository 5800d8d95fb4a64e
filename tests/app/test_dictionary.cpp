// Every text a screen shows in Portuguese has its English and Spanish in the
// dictionary: the translator can only switch what the dictionary knows.
#include "support/TestSession.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/U_InicioSenha.h"
#include "app/U_MenuGeral.h"
#include "app/U_Splash.h"
#include "app/Unit_Fim.h"
#include "app/Unit_Inicio.h"
#include "app/Unit_Menu.h"
#include "attachments/U_VincularDocs.h"
#include "calendar/U_Calendario.h"
#include "processes/U_Book_AvChegada.h"
#include "processes/U_Book_AvEntregaDocs.h"
#include "processes/U_Book_AvInstru.h"
#include "processes/U_Book_Avisos.h"
#include "processes/U_ReservaAgenda.h"
#include "processes/U_ReservaDoc_House.h"
#include "processes/U_ReservaPre.h"
#include "processes/U_Reserva_Custo.h"
#include "processes/U_Reserva_Custo_Excel.h"
#include "processes/U_Incoterms.h"
#include "processes/U_Reserva_Comis.h"
#include "processes/U_Reserva_ComisPgto.h"
#include "processes/U_ReservaProcura.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckDuplica.h"
#include "quotations/U_CotaTruckLimpaCampo.h"
#include "quotations/U_CotaTruckPre.h"
#include "quotations/U_CotaTruckProcura.h"
#include "company/U_FilialEscolhe.h"
#include "data/U_DM_Central.h"
#include "history/U_ChangeView.h"
#include "history/U_ChangeView_Pre.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaClienteProcura.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaFornProcura.h"
#include "lookups/U_ChamaMercPre.h"
#include "lookups/U_ChamaMercProcura.h"
#include "lookups/U_ChamaPre.h"
#include "lookups/U_ChamaProcura.h"
#include "platform/i18n/Dictionary.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "registrations/U_Agenda.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckPre.h"
#include "trucking/U_TruckProcura.h"
#include "trucking/U_TruckMercadoria.h"
#include "trucking/U_TruckChamaDestPre.h"
#include "trucking/U_TruckCusto.h"
#include "trucking/U_TruckCusto_PrePDF.h"
#include "trucking/U_TruckBook.h"
#include "billing/U_NFFat_EmissaoCobranca.h"
#include "billing/U_NF_Impressao.h"
#include "billing/U_Adicional.h"
#include "billing/U_AdicionalAdianta.h"
#include "billing/U_Adicional_New.h"
#include "billing/U_AdicionalTaxas.h"
#include "billing/U_AdicionalDeducao.h"
#include "billing/U_Cobranca.h"
#include "billing/U_CobrancaPreNEW.h"
#include "custo/U_CustoTxPgto.h"
#include "custo/U_CustoTxPgto_New.h"
#include "billing/U_NF_Parametro.h"
#include "billing/U_BoletoEmissao.h"
#include "billing/U_NF_ParametroProcura.h"
#include "bank/U_BancoProcura.h"
#include "bank/U_CustoBcoPgto.h"
#include "bank/U_LancaBanco.h"
#include "trucking/U_TruckDestino.h"
#include "trucking/U_TruckDetalhe.h"
#include "trucking/U_TruckConheNac.h"
#include "trucking/U_CTRC_Altera.h"
#include "trucking/U_TruckConheNacObs.h"
#include "trucking/U_TruckConheNacOpcao.h"
#include "trucking/U_End_Conhecimento.h"
#include "trucking/U_TruckConheInt.h"
#include "trucking/U_TruckViagem.h"
#include "trucking/U_TruckContainer.h"
#include "trucking/U_TruckDoc_Master.h"
#include "trucking/U_TruckVeiculo.h"
#include "trucking/U_TruckPegaVeiculo.h"
#include "trucking/U_TruckRecibos.h"
#include "trucking/U_TruckLimpa.h"
#include "processes/U_Reserva.h"
#include "processes/U_Ref_AirPre.h"
#include "processes/U_Ref_HouPre.h"
#include "processes/U_Ref_ResPre.h"
#include "registrations/U_AgendaProcura.h"
#include "registrations/U_Cidade.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_CidadeProcura.h"
#include "registrations/U_CliFinanceiro.h"
#include "registrations/U_CliFollowUp.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_ClienteAgenda.h"
#include "registrations/U_ClientePre.h"
#include "registrations/U_ClienteProcura.h"
#include "registrations/U_Cliente_CC_Bco.h"
#include "registrations/U_Embalagem.h"
#include "registrations/U_EmbalagemProcura.h"
#include "registrations/U_Fornecedor.h"
#include "registrations/U_FornecedorPre.h"
#include "registrations/U_FornecedorProcura.h"
#include "registrations/U_Mercadoria.h"
#include "registrations/U_MercadoriaProcura.h"
#include "registrations/U_Moeda.h"
#include "registrations/U_MoedaPre.h"
#include "registrations/U_MoedaProcura.h"
#include "mail/U_EMail.h"
#include "mail/U_EmailCad.h"
#include "mail/U_EmailCadProcura.h"
#include "registrations/U_Motorista.h"
#include "registrations/U_MotoristaAgenda.h"
#include "registrations/U_MotoristaExcel.h"
#include "registrations/U_MotoristaPre.h"
#include "registrations/U_MotoristaProcura.h"
#include "registrations/U_Pais.h"
#include "registrations/U_PaisPre.h"
#include "registrations/U_PaisProcura.h"
#include "registrations/U_Portos.h"
#include "registrations/U_PortosProcura.h"
#include "registrations/U_PortosProcuraPre.h"
#include "registrations/U_Taxas.h"
#include "registrations/U_TxOutroClasse.h"
#include "registrations/U_TxOutroClassePre.h"
#include "registrations/U_TxOutroClasseProcura.h"
#include "registrations/U_TaxasPre.h"
#include "registrations/U_TaxasProcura.h"
#include "registrations/U_Terminal.h"
#include "registrations/U_TerminalPesquisa.h"
#include "registrations/U_TipoVeiculo.h"
#include "registrations/U_TipoVeiculoPre.h"
#include "registrations/U_TipoVeiculoProcura.h"
#include "registrations/U_Veiculo.h"
#include "registrations/U_VeiculoAgenda.h"
#include "registrations/U_VeiculoExcel.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VeiculoProcura.h"
#include "registrations/U_Vendedor.h"
#include "registrations/U_VendedorPre.h"
#include "registrations/U_VendedorProcura.h"
#include "session/Session.h"
#include "session/U_CopiasPrint.h"
#include "session/U_MensagemGeral.h"
#include "session/U_Motivo.h"
#include "session/U_Msg.h"
#include "users/U_Senha.h"
#include "users/U_SenhaMostra.h"
#include "users/U_SenhaPerfil.h"
#include "users/U_SenhaPerfilProcura.h"
#include "users/U_SenhaProcura.h"
#include "users/U_SenhaUsu.h"
#include "users/U_SenhaUsuExcel.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

// Texts that are data or symbols rather than words to translate.
bool isWord(const QString& t)
{
    // A text counts as words once it holds two letters in a row, accented ones included. "XLS" and
    // "DMM" therefore count and need dictionary entries, while "X", "C.P.F.", " a " and "100" are
    // passed over. The expression is static so that it is built once, though the function runs for
    // each text of each screen.
    static const QRegularExpression letters(QStringLiteral("[A-Za-zÀ-ÿ]{2,}"));
    return letters.match(t).hasMatch();
}

// Adds to texts what the widget w and the widgets inside it can show: window title, tooltips,
// labels, button texts, group box and menu titles, and actions. The set is added to and not
// cleared, so one set can take screen after screen. A text goes in exactly as the widget returns
// it, and that whole string is what is looked up later, not its separate words.
void collect(QWidget* w, QSet<QString>& texts)
{
    // The one gate into the set: an empty string has no letters, so widgets without a tooltip or a
    // caption need no test of their own.
    auto add = [&texts](const QString& t) {
        if (isWord(t))
            texts.insert(t);
    };
    // findChildren does not return the widget it is called on, so w's own title and tooltip are
    // taken here first.
    add(w->windowTitle());
    add(w->toolTip());
    // Searches all levels, so a button in a frame on a tab page is found as well as one placed
    // directly on the form, and hidden widgets are found too. The casts below give null for other
    // classes, which lets one loop serve labels, buttons, group boxes and menus.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        add(c->toolTip());
        // Status panels show what the screen counted or the data module's
        // mode word, built in code from translated pieces.
        if (auto* l = qobject_cast<QLabel*>(c); l && !qobject_cast<QStatusBar*>(l->parentWidget()))
            add(l->text());
        // QAbstractButton is the base of push buttons, tool buttons, check boxes and radio
        // buttons, so this one cast covers them, the boxes of TF_SenhaUsuExcel included.
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            add(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(c))
            add(g->title());
        // A menu is a widget and gives its title here; its entries are QAction objects, which are
        // not widgets, and are left to the loop below.
        if (auto* m = qobject_cast<QMenu*>(c))
            add(m->title());
    }
    for (QAction* a : w->findChildren<QAction*>()) {
        add(a->text());
        // Without a tooltip of its own, an action returns one made from its text. When the two are
        // equal an empty string is passed instead, which add ignores; a different tooltip is a
        // text in its own right and is collected.
        add(a->toolTip() == a->text() ? QString() : a->toolTip());
    }
}

} // namespace

// Builds the screens, gathers their texts in one set and asks the dictionary for each. A missing
// translation does not stop the run: the misses are listed together, so one run shows what there
// is to add. A screen takes part by having a line here, so a new one needs its include and its
// push_back.
TEST(Dictionary, EveryScreenTextHasItsTranslations)
{
    // Must come before the screens: their constructors may already use the session, as TF_SenhaUsu
    // does when it binds its edits to session().geral().DS_Senha. Locals are destroyed in reverse
    // order, so the session also outlasts the screens in the list below.
    TestSession ts;
    ts.loginStores();
    // Holds the screens as plain QWidget, which is what collect needs, and deletes them when the
    // test ends. Nothing here shows a screen, so the texts are those left by the constructors.
    // What is set in FormShow, such as the " - Excel" title of TF_SenhaUsuExcel, is outside this
    // check.
    std::vector<std::unique_ptr<QWidget>> screens;
    // The screens stay alive while later ones are built, so they exist side by side by the time
    // their texts are collected.
    screens.push_back(std::make_unique<TF_Inicio>());
    screens.push_back(std::make_unique<TF_InicioSenha>(1, QString()));
    screens.push_back(std::make_unique<TF_Menu>());
    screens.push_back(std::make_unique<TF_MenuGeral>());
    screens.push_back(std::make_unique<TF_fim>());
    screens.push_back(std::make_unique<TAboutBox>());
    screens.push_back(std::make_unique<TF_EndTeste>());
    screens.push_back(std::make_unique<TF_Calendario>());
    screens.push_back(std::make_unique<TF_CopiasPrint>());
    // The preview cannot be built without a report, printing settings and a callback. An empty
    // report, default settings and a callback that does nothing are enough, as only the texts of
    // its window matter here.
    const report::Report emptyReport;
    screens.push_back(std::make_unique<report::Preview>(emptyReport, report::Printing{}, [] {}));
    screens.push_back(std::make_unique<TF_FilialEscolhe>());
    screens.push_back(std::make_unique<TF_TruckViagem>());
    screens.push_back(std::make_unique<TF_Truck>());
    screens.push_back(std::make_unique<TF_TruckPre>());
    screens.push_back(std::make_unique<TF_TruckProcura>());
    screens.push_back(std::make_unique<TF_ReservaPre>());
    screens.push_back(std::make_unique<TF_ReservaProcura>());
    screens.push_back(std::make_unique<TF_TruckMercadoria>());
    screens.push_back(std::make_unique<TF_TruckDestino>());
    screens.push_back(std::make_unique<TF_TruckDetalhe>());
    screens.push_back(std::make_unique<TF_TruckCusto>());
    screens.push_back(std::make_unique<TF_TruckCusto_PrePDF>());
    screens.push_back(std::make_unique<TF_TruckBook>());
    screens.push_back(std::make_unique<TF_CustoTxPgto>());
    screens.push_back(std::make_unique<TF_CustoTxPgto_New>());
    screens.push_back(std::make_unique<TF_BancoProcura>());
    screens.push_back(std::make_unique<TF_CustoBcoPgto>());
    screens.push_back(std::make_unique<TF_LancaBanco>());
    screens.push_back(std::make_unique<TF_TruckConheNac>());
    screens.push_back(std::make_unique<TF_CTRC_Altera>());
    screens.push_back(std::make_unique<TF_TruckConheNacObs>());
    screens.push_back(std::make_unique<TF_TruckConheNacOpcao>());
    screens.push_back(std::make_unique<TF_End_Conhecimento>());
    screens.push_back(std::make_unique<TF_TruckConheInt>());
    screens.push_back(std::make_unique<TF_TruckChamaDestPre>());
    screens.push_back(std::make_unique<TF_TruckContainer>());
    screens.push_back(std::make_unique<TF_TruckDoc_Master>());
    screens.push_back(std::make_unique<TF_TruckVeiculo>());
    screens.push_back(std::make_unique<TF_TruckPegaVeiculo>());
    screens.push_back(std::make_unique<TF_TruckRecibos>());
    screens.push_back(std::make_unique<TF_TruckLimpa>());
    screens.push_back(std::make_unique<TF_Reserva>());
    screens.push_back(std::make_unique<TF_Reserva_Custo>());
    screens.push_back(std::make_unique<TF_Reserva_Comis>());
    screens.push_back(std::make_unique<TF_Reserva_ComisPgto>());
    screens.push_back(std::make_unique<TF_ReservaAgenda>());
    screens.push_back(std::make_unique<TF_ReservaDoc_House>());
    screens.push_back(std::make_unique<TF_Reserva_Custo_Excel>());
    screens.push_back(std::make_unique<TF_Incoterms>());
    screens.push_back(std::make_unique<TF_CotaTruck>());
    screens.push_back(std::make_unique<TF_CotaTruckPre>());
    screens.push_back(std::make_unique<TF_CotaTruckDuplica>());
    screens.push_back(std::make_unique<TF_CotaTruckLimpaCampo>());
    screens.push_back(std::make_unique<TF_CotaTruckProcura>());
    screens.push_back(std::make_unique<TF_Book_Avisos>());
    // No include above is named after this class; it comes in through another header of the list.
    // The same goes for the three Periodo forms further down, so an include that seems unused by
    // its name may still be needed.
    screens.push_back(std::make_unique<TF_Book_AvisosDetalhe>());
    screens.push_back(std::make_unique<TF_Book_AvChegada>());
    screens.push_back(std::make_unique<TF_Book_AvEntregaDocs>());
    screens.push_back(std::make_unique<TF_Book_AvInstru>());
    screens.push_back(std::make_unique<TF_Ref_HouPre>());
    screens.push_back(std::make_unique<TF_Ref_HouPeriodo>());
    screens.push_back(std::make_unique<TF_Ref_AirPre>());
    screens.push_back(std::make_unique<TF_Ref_AirPeriodo>());
    screens.push_back(std::make_unique<TF_Ref_ResPre>());
    screens.push_back(std::make_unique<TF_Ref_ResPeriodo>());
    screens.push_back(std::make_unique<TF_MensagemGeral>());
    screens.push_back(std::make_unique<TF_Motivo>());
    screens.push_back(std::make_unique<TF_SenhaMostra>());
    // Of its captions, "Telefone" and "Cidade" must be in the dictionary like other words, and so
    // must "XLS" on the export button. The "X" on the close button is too short to count, but its
    // tooltip "Fechar" is collected.
    screens.push_back(std::make_unique<TF_SenhaUsuExcel>());
    screens.push_back(std::make_unique<TF_ChamaPre>());
    screens.push_back(std::make_unique<TF_ChamaProcura>());
    // FormShow is not needed here: the constructor alone makes the buttons and labels whose texts
    // are read. "Fechar" is both the text and the tooltip of one button and still makes a single
    // entry in the set.
    screens.push_back(std::make_unique<TF_SenhaUsu>());
    screens.push_back(std::make_unique<TF_ChamaClientePre>());
    screens.push_back(std::make_unique<TF_ChamaClienteProcura>());
    screens.push_back(std::make_unique<TF_ChamaFornPre>());
    screens.push_back(std::make_unique<TF_ChamaFornProcura>());
    screens.push_back(std::make_unique<TF_ChamaMercPre>());
    screens.push_back(std::make_unique<TF_ChamaMercProcura>());
    // Built straight from its class, like the rest, so the test does not need the names that
    // registraTelasSenha registers.
    screens.push_back(std::make_unique<TF_Senha>());
    screens.push_back(std::make_unique<TF_SenhaProcura>());
    screens.push_back(std::make_unique<TF_SenhaPerfil>());
    screens.push_back(std::make_unique<TF_SenhaPerfilProcura>());
    screens.push_back(std::make_unique<TF_Pais>());
    screens.push_back(std::make_unique<TF_PaisPre>());
    screens.push_back(std::make_unique<TF_PaisProcura>());
    screens.push_back(std::make_unique<TF_Terminal>());
    screens.push_back(std::make_unique<TF_TerminalPesquisa>());
    screens.push_back(std::make_unique<TF_TipoVeiculo>());
    screens.push_back(std::make_unique<TF_TipoVeiculoPre>());
    screens.push_back(std::make_unique<TF_TipoVeiculoProcura>());
    screens.push_back(std::make_unique<TF_Cidade>());
    screens.push_back(std::make_unique<TF_CidadePre>());
    screens.push_back(std::make_unique<TF_CidadeProcura>());
    screens.push_back(std::make_unique<TF_Moeda>());
    screens.push_back(std::make_unique<TF_MoedaPre>());
    screens.push_back(std::make_unique<TF_MoedaProcura>());
    screens.push_back(std::make_unique<TF_Taxas>());
    screens.push_back(std::make_unique<TF_TaxasPre>());
    screens.push_back(std::make_unique<TF_TaxasProcura>());
    // Clients, and charge classes.
    screens.push_back(std::make_unique<TF_ClientePre>());
    screens.push_back(std::make_unique<TF_ClienteProcura>());
    screens.push_back(std::make_unique<TF_Cliente>());
    screens.push_back(std::make_unique<TF_TxOutroClassePre>());
    screens.push_back(std::make_unique<TF_TxOutroClasseProcura>());
    screens.push_back(std::make_unique<TF_TxOutroClasse>());
    // A client's notes, financial data and the two choosers.
    screens.push_back(std::make_unique<TF_ClienteAgenda>());
    screens.push_back(std::make_unique<TF_CliFinanceiro>());
    screens.push_back(std::make_unique<TF_Cliente_CC_Bco>());
    screens.push_back(std::make_unique<TF_CliFollowUp>());
    {
        // The agenda is built on an existing vehicle form, so the form gets a variable of its own
        // first instead of going straight into the list.
        auto veiculo = std::make_unique<TF_Veiculo>();
        new TF_VeiculoAgenda(*veiculo); // a child of the form: collected with it
        // Moves the ownership, not the form: the object stays where it is, so the agenda's link to
        // it remains valid. The local pointer is null from here on, which is why the agenda is
        // made before this line.
        screens.push_back(std::move(veiculo));
    }
    screens.push_back(std::make_unique<TF_VeiculoPre>());
    screens.push_back(std::make_unique<TF_VeiculoProcura>());
    {
        // Same order as for the vehicle: the form, the agenda on it, then the move.
        auto motorista = std::make_unique<TF_Motorista>();
        new TF_MotoristaAgenda(*motorista); // a child of the form: collected with it
        screens.push_back(std::move(motorista));
    }
    screens.push_back(std::make_unique<TF_MotoristaPre>());
    screens.push_back(std::make_unique<TF_MotoristaProcura>());
    screens.push_back(std::make_unique<TF_VeiculoExcel>());
    screens.push_back(std::make_unique<TF_MotoristaExcel>());
    screens.push_back(std::make_unique<TF_Vendedor>());
    screens.push_back(std::make_unique<TF_Agenda>());
    screens.push_back(std::make_unique<TF_AgendaProcura>());
    screens.push_back(std::make_unique<TF_Mercadoria>());
    screens.push_back(std::make_unique<TF_MercadoriaProcura>());
    screens.push_back(std::make_unique<TF_Embalagem>());
    screens.push_back(std::make_unique<TF_EmbalagemProcura>());
    screens.push_back(std::make_unique<TF_VendedorPre>());
    screens.push_back(std::make_unique<TF_VendedorProcura>());
    screens.push_back(std::make_unique<TF_Fornecedor>());
    screens.push_back(std::make_unique<TF_FornecedorPre>());
    screens.push_back(std::make_unique<TF_FornecedorProcura>());
    screens.push_back(std::make_unique<TF_Portos>());
    screens.push_back(std::make_unique<TF_PortosProcuraPre>());
    screens.push_back(std::make_unique<TF_PortosProcura>());
    // The change viewer and the deleted-record search.
    screens.push_back(std::make_unique<TF_ChangeView>());
    screens.push_back(std::make_unique<TF_ChangeView_Pre>());
    // The attachments of a record.
    screens.push_back(std::make_unique<TF_VincularDocs>());
    // The e-mail composer and the contact e-mails.
    screens.push_back(std::make_unique<TF_Email>());
    screens.push_back(std::make_unique<TF_EmailCad>());
    screens.push_back(std::make_unique<TF_EmailCadProcura>());
    screens.push_back(std::make_unique<TF_NF_Parametro>());
    screens.push_back(std::make_unique<TF_NF_ParametroProcura>());
    // The Nota Fiscal of a billing notice and its print dialog.
    screens.push_back(std::make_unique<TF_NFFat_EmissaoCobranca>());
    screens.push_back(std::make_unique<TF_NF_Impressao>());
    // The charges of a process and the screens it opens.
    screens.push_back(std::make_unique<TF_Adicional>());
    screens.push_back(std::make_unique<TF_Cobranca>());
    screens.push_back(std::make_unique<TF_AdicionalAdianta>());
    screens.push_back(std::make_unique<TF_Adicional_New>());
    screens.push_back(std::make_unique<TF_AdicionalTaxas>());
    screens.push_back(std::make_unique<TF_AdicionalDeducao>());
    // The bank slip of a notice and the Nota Fiscal print dialog.
    screens.push_back(std::make_unique<TF_BoletoEmissao>());
    screens.push_back(std::make_unique<TF_CobrancaPreNEW>());
    // A text found on several screens is looked up and reported once.
    QSet<QString> texts;
    // get() lends the pointer and the list stays the owner. The two agendas made above are reached
    // here through their parent forms, so they have no entry of their own in the list.
    for (auto& s : screens)
        collect(s.get(), texts);
    // This message window belongs to the session, so it is read in place; putting it in the list
    // would have it deleted by an owner that does not own it.
    collect(&ts.session().msg(), texts);

    const i18n::Dictionary& dic = ts.session().central().IvBDic;
    QStringList missing;
    // A text is a miss when translation 1 is empty, translation 2 is empty or the dictionary does
    // not hold it. One failing condition is enough, so a text with translation 1 but without
    // translation 2 is listed, and it is listed once however many of the three fail.
    for (const QString& t : texts)
        if (dic.translate(t, 1).isEmpty() || dic.translate(t, 2).isEmpty() || !dic.contains(t))
            missing << t;
    // A QSet has no fixed order, and it may differ from run to run; sorting gives the same list
    // for the same misses.
    missing.sort();
    // The message is printed only on failure, one missing text per line. It is turned into a
    // std::string, which googletest can print; the conversion gives UTF-8, so accented letters are
    // kept.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}
