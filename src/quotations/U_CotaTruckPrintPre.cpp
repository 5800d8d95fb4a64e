/*
 * Runs the dialog that chooses what goes into a trucking quotation and in which language, then
 * prints it, saves it as PDF or opens it as an e-mail. FormShow enables the options that have
 * data, and confirming dispatches on the mode text in EdTipo. Print and PDF share
 * MontaCotacaoPrint, which fills a TF_CotaTruckPrint, while the e-mail path builds lines of text
 * from the same ticks. Both read the session's current quotation row and the weight totals
 * gathered when the form is shown, and both make their texts inside an IdiomaDocumento scope.
 */
#include "quotations/U_CotaTruckPrintPre.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndTextos.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Central.h"
#include "documents/Documents.h"
#include "history/HistoryKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruckPrint.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <optional>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace cotaprint {

// The helpers below read whatever row this session query stands on. Apart from the weight totals,
// the quotation's figures are not copied when the dialog opens, so the row must stay put until the
// output is made.
db::Query& cotacao()
{
    return session().truck().qyCotaTru;
}

QString campo(const char* nome)
{
    return db::currentText(cotacao(), QLatin1String(nome));
}

int codigoCotacao()
{
    return db::currentValue(cotacao(), u"Cot_Codigo"_s).toInt();
}

double porcentagemAdValorem()
{
    return db::currentFloat(cotacao(), u"Cot_AdValoremPorc"_s);
}

// The validity as "dd/MM/yyyy"; empty without a date.
QString validade()
{
    // fieldByName is reached only with an open query that has a row. The empty text returned
    // otherwise also keeps the validity box disabled.
    db::Query& q = cotacao();
    if (!q.active() || q.isEmpty())
        return QString();
    return db::dateSetText(q.fieldByName(u"Cot_Validade"_s).asDate());
}

// One value of a registration read by its code; empty when no row matches.
QString leNome(const QString& sql, int codigo)
{
    return session().connection().scalar(sql, {{u"pp1"_s, codigo}}).toString();
}

// Takes the name from the client registration by code, whereas the option box is enabled by the
// name stored in the quotation, Cot_ClienteNome. The two texts need not be equal.
QString nomeCliente()
{
    return leNome(u"SELECT Cl_Nome from Cliente where Cl_Codigo = :pp1"_s,
                  db::currentValue(cotacao(), u"Cot_ClienteCod"_s).toInt());
}

QString razaoTransportadora()
{
    return leNome(u"SELECT Fo_Razao from Fornecedor where Fo_Codigo = :pp1"_s,
                  db::currentValue(cotacao(), u"Cot_TranspCod"_s).toInt());
}

// The day and month names of the workstation's regional settings, as the
// e-mail body gives them; `mascara` is the date's pattern in Qt's form.
QString dataRegional(const QDate& d, const QString& mascara)
{
    return QLocale(session().regionalLocale()).toString(d, mascara);
}

// The day and month names of the output language, so an English quotation
// carries an English date line; `mascara` is the date's pattern in Qt's form.
QString dataIdioma(const QDate& d, const QString& mascara)
{
    const int idioma = PegaIdioma();
    // The names go in between single quotes, which QLocale copies as they are; bare, letters such
    // as d, M or y in a name would be read as date fields. With the names Tuesday and March, the
    // pattern dddd, dd MMMM yyyy becomes 'Tuesday', dd 'March' yyyy, and 5 March 2024 comes out as
    // Tuesday, 05 March 2024.
    QString quoted = mascara;
    quoted.replace(u"dddd"_s, u"'"_s + text::weekdayName(d, idioma) + u"'"_s)
        .replace(u"MMMM"_s, u"'"_s + text::monthName(d, idioma) + u"'"_s);
    return QLocale::c().toString(d, quoted);
}

// A fixed text of the output language from the company's texts.
QStringList textoIdioma(const QStringList TF_EndTextos::*por, const QStringList TF_EndTextos::*ing,
                        const QStringList TF_EndTextos::*esp)
{
    const TF_EndTextos textos;
    // The caller names three candidate members and the language in force at this moment picks one.
    // Code 2 is English, 3 is Spanish, and whatever else falls back to Portuguese.
    switch (PegaIdioma()) {
    case 2:
        return textos.*ing;
    case 3:
        return textos.*esp;
    default:
        return textos.*por;
    }
}

QStringList textoInicio()
{
    return textoIdioma(&TF_EndTextos::M_CT_POR_Inicio, &TF_EndTextos::M_CT_ING_Inicio,
                       &TF_EndTextos::M_CT_ESP_Inicio);
}

QStringList textoFinal()
{
    return textoIdioma(&TF_EndTextos::M_CT_POR_Final, &TF_EndTextos::M_CT_ING_Final, &TF_EndTextos::M_CT_ESP_Final);
}

// The company header texts (CabRazao and the rest) of a document to a client.
void carregaCabecalho()
{
    const TF_Endereco endereco;
    MontaCabecalho(endereco, u"CNPJ"_s);
}

QString peso(double v)
{
    return text::formatFloat(u"###,###,##0.000"_s, v);
}

} // namespace cotaprint

using namespace cotaprint;

TF_CotaTruckPrintPre::TF_CotaTruckPrintPre(QWidget* owner)
    : ui::Form(owner, "F_CotaTruckPrintPre", u"Trucking - Cotação"_s)
{
    // Two hidden fields carry input into the form. EdTipo holds print, pdf or email and must be
    // set before the form is shown, since FormShow reads it; M_CotaObs holds the external
    // observation that goes into the output.
    EdTipo = named(new QLineEdit(this), "EdTipo");
    EdTipo->hide();
    M_CotaObs = named(new QPlainTextEdit(this), "M_CotaObs");
    M_CotaObs->hide();

    auto* topo = new QHBoxLayout;
    L_Tp = named(new QLabel(this), "L_Tp");
    L_Tp->setStyleSheet(u"font-weight: bold"_s);
    DBText1 = named(new QLabel(this), "DBText1");
    DBText1->setStyleSheet(u"font-weight: bold"_s);
    topo->addWidget(L_Tp);
    topo->addStretch();
    topo->addWidget(DBText1);

    GB_Opcao = named(new QGroupBox(u"Opção"_s, this), "GB_Opcao");
    const auto caixa = [this](const char* nome, const QString& texto) {
        return named(new QCheckBox(texto, GB_Opcao), nome);
    };
    CB_OriLoc = caixa("CB_OriLoc", u"Origem - Local"_s);
    CB_OriTer = caixa("CB_OriTer", u"Origem - Terminal"_s);
    CB_DesLoc = caixa("CB_DesLoc", u"Destino - Local"_s);
    CB_DesTer = caixa("CB_DesTer", u"Destino - Terminal"_s);
    CB_CliNome = caixa("CB_CliNome", u"Cliente - Nome"_s);
    CB_CliRef = caixa("CB_CliRef", u"Cliente - Referência"_s);
    CB_Transp = caixa("CB_Transp", u"Transportadora"_s);
    CB_PesoCuba = caixa("CB_PesoCuba", u"Peso/Cubagem"_s);
    CB_Valida = caixa("CB_Valida", u"Validade"_s);
    CB_ObsExt = caixa("CB_ObsExt", u"Observação - Externa"_s);
    CB_AdVal = caixa("CB_AdVal", u"Ad Valoren"_s);
    CB_ALL = caixa("CB_ALL", u"Todas"_s);
    auto* opcoes = new QGridLayout(GB_Opcao);
    // Opcoes reads the CB_ members, so its eleven boxes must be assigned before this call. CB_ALL
    // is added just for the grid; it stays out of Opcoes so that its own tick does not count as an
    // option.
    const QList<QCheckBox*> todas = Opcoes() << CB_ALL;
    // Fills downwards, six to a column: index 5 lands in row 5 of column 0, index 6 in row 0 of
    // column 1, and CB_ALL at index 11 closes the second column.
    for (int i = 0; i < todas.size(); ++i)
        opcoes->addWidget(todas[i], i % 6, i / 6);

    GB_Idioma = named(new QGroupBox(u"Idioma"_s, this), "GB_Idioma");
    auto* idiomas = new QGridLayout(GB_Idioma);
    const struct {
        QToolButton** botao;
        QLabel** rotulo;
        const char *nomeBotao, *nomeRotulo, *sigla, *palavra;
    } linguas[] = {{&SB_POR, &L_POR, "SB_POR", "L_POR", "POR", "Português"},
                   {&SB_ING, &L_ING, "SB_ING", "L_ING", "ING", "Inglês"},
                   {&SB_ESP, &L_ESP, "SB_ESP", "L_ESP", "ESP", "Espanhol"}};
    int coluna = 0;
    for (const auto& l : linguas) {
        const QString palavra = QString::fromUtf8(l.palavra);
        *l.botao = ui::textButton(GB_Idioma, l.nomeBotao, QLatin1String(l.sigla), palavra);
        *l.rotulo = named(new QLabel(palavra, GB_Idioma), l.nomeRotulo);
        idiomas->addWidget(*l.botao, 0, coluna, Qt::AlignHCenter);
        idiomas->addWidget(*l.rotulo, 1, coluna, Qt::AlignHCenter);
        ++coluna;
    }

    // The order of these texts is tied to code elsewhere: NomeParte takes 0 as client and 1 as
    // carrier, and HabilitaOpcoesCotacao disables items by position.
    RG_Email = new ui::RadioGroup(u"RG_Email"_s, u"E-Mail"_s, {u"Cliente"_s, u"Transportadora"_s, u"Outro"_s}, 1, this);
    RG_Email->setItemIndex(0);
    RG_Msg = new ui::RadioGroup(u"RG_Msg"_s, u"E-Mail"_s, {u"Detalhe Corpo da Mensagem"_s, u"Incluir Anexo"_s}, 1,
                                this);
    RG_Msg->setItemIndex(1);
    auto* email = new QHBoxLayout;
    email->addWidget(RG_Email);
    email->addWidget(RG_Msg);

    Panel1 = named(new QWidget(this), "Panel1");
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Confirma = ui::textButton(Panel1, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    SB_Cancela = ui::textButton(Panel1, "SB_Cancela", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout(Panel1);
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(SB_Cancela);

    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(GB_Opcao);
    box->addWidget(GB_Idioma);
    box->addLayout(email);
    box->addWidget(Panel1);

    connect(SB_POR, &QToolButton::clicked, this, ui::guard([this] { SB_PORClick(); }));
    connect(SB_ING, &QToolButton::clicked, this, ui::guard([this] { SB_INGClick(); }));
    connect(SB_ESP, &QToolButton::clicked, this, ui::guard([this] { SB_ESPClick(); }));
    connect(CB_ALL, &QCheckBox::clicked, this, ui::guard([this] { CB_ALLClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

TF_CotaTruckPrintPre::~TF_CotaTruckPrintPre() = default;

// This list feeds the grid, the tick-all box and the check for an empty choice. An option added
// here joins all three, but its enabling in HabilitaOpcoesCotacao and its output in the print and
// e-mail builders have to be written separately.
QList<QCheckBox*> TF_CotaTruckPrintPre::Opcoes() const
{
    return {CB_OriLoc, CB_OriTer, CB_DesLoc, CB_DesTer, CB_CliNome, CB_CliRef,
            CB_Transp, CB_PesoCuba, CB_Valida, CB_ObsExt, CB_AdVal};
}

void TF_CotaTruckPrintPre::FormShow()
{
    IdiomaSaida = session().constantes().EdTraducao;
    setWindowTitle(u"Trucking - "_s + Tr(u"Cotação"_s));
    const auto par = [](const char* a, const char* b) {
        return Tr(QString::fromUtf8(a)) + u" - "_s + Tr(QString::fromUtf8(b));
    };
    CB_OriLoc->setText(par("Origem", "Local"));
    CB_OriTer->setText(par("Origem", "Terminal"));
    CB_DesLoc->setText(par("Destino", "Local"));
    CB_DesTer->setText(par("Destino", "Terminal"));
    CB_CliNome->setText(par("Cliente", "Nome"));
    CB_CliRef->setText(par("Cliente", "Referência"));
    CB_PesoCuba->setText(Tr(u"Peso"_s) + u"/"_s + Tr(u"Cubagem"_s));
    CB_ObsExt->setText(par("Observação", "Externa"));
    DBText1->setText(campo("Cot_Numero"));

    HabilitaOpcoesCotacao();

    RG_Email->setEnabled(false);
    RG_Msg->setEnabled(false);
    const QString tipo = EdTipo->text();
    // A mode other than these three leaves the label blank, and confirming then produces no
    // output.
    L_Tp->setText(tipo == u"print"_s ? u"PRINT"_s : tipo == u"pdf"_s ? u"PDF"_s : tipo == u"email"_s ? u"MAIL"_s : QString());
    if (tipo == u"email"_s) {
        RG_Email->setEnabled(true);
        RG_Msg->setEnabled(true);
    }
    MostraIdiomaCotacao();
    Panel1->setFocus();
}

// Offers an option only if the quotation has something to put there; CB_ALLClick in turn ticks
// just the enabled boxes. This also loads PesoTotal and CubaTotal, so it has to run before an
// output is built.
void TF_CotaTruckPrintPre::HabilitaOpcoesCotacao()
{
    CB_OriLoc->setEnabled(!campo("Cot_OriNome").isEmpty());
    CB_OriTer->setEnabled(!campo("Cot_TermOriNome").isEmpty());
    CB_DesLoc->setEnabled(!campo("Cot_DesNome").isEmpty());
    CB_DesTer->setEnabled(!campo("Cot_TermDesNome").isEmpty());
    CB_CliNome->setEnabled(!campo("Cot_ClienteNome").isEmpty());
    CB_CliRef->setEnabled(!campo("Cot_ClienteRef").isEmpty());
    CB_Transp->setEnabled(!campo("Cot_TranspNome").isEmpty());
    CB_Valida->setEnabled(!validade().isEmpty());
    // Blanks alone do not count as an observation. The field merely enables the box; the text that
    // is output comes from M_CotaObs.
    CB_ObsExt->setEnabled(!campo("Cot_Obs_EXT").trimmed().isEmpty());
    if (campo("Cot_ClienteNome").isEmpty()) {
        // The group starts on index 0, so without a client the selection moves to the third choice
        // before that item is disabled. The carrier item needs no such move, as it is not the
        // starting choice.
        RG_Email->setItemIndex(2);
        RG_Email->item(0)->setEnabled(false);
    }
    if (campo("Cot_TranspNome").isEmpty())
        RG_Email->item(1)->setEnabled(false);

    CB_AdVal->setEnabled(false);
    const double porcentagem = porcentagemAdValorem();
    if (porcentagem > 0) {
        // This is more than a screen caption: the charge builders copy it as the name of slot 2,
        // so a change in its format shows up in the quotation.
        CB_AdVal->setText(u"AD VALOREM   "_s + text::formatFloat(u"##0.00 "_s, porcentagem) + u" %"_s);
        CB_AdVal->setEnabled(true);
    }

    // The totals are members that outlive the call, so they restart from zero; otherwise a second
    // show would add the same items again.
    PesoTotal = 0;
    CubaTotal = 0;
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Cti_PesoBruto, Cti_Cubagem from S_CotaTruckItem"_s,
                        u"where Cti_CodCotacao = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigoCotacao());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        PesoTotal += q.fieldByName(u"Cti_PesoBruto"_s).asFloat();
        CubaTotal += q.fieldByName(u"Cti_Cubagem"_s).asFloat();
    }
    q.close();
    // One total above zero is enough. With a weight of 1200 and no cubage the box is enabled, and
    // the output then gives just the weight.
    CB_PesoCuba->setEnabled(PesoTotal > 0 || CubaTotal > 0);
}

void TF_CotaTruckPrintPre::MostraIdiomaCotacao()
{
    const QString codigo = IdiomaSaida;
    const struct {
        const char* codigo;
        const char* palavra;
        QLabel* rotulo;
    } linguas[] = {{"1", "Português", L_POR}, {"2", "Inglês", L_ING}, {"3", "Espanhol", L_ESP}};
    for (const auto& l : linguas) {
        // IdiomaSaida holds the language as the text 1, 2 or 3. With another value no entry
        // matches: the three labels turn navy and the group title keeps its previous text.
        const bool escolhida = codigo == QLatin1String(l.codigo);
        if (escolhida)
            GB_Idioma->setTitle(Tr(u"Idioma"_s) + u": "_s + Tr(QString::fromUtf8(l.palavra)));
        l.rotulo->setStyleSheet(escolhida ? u"font-weight: bold; color: red"_s : u"font-weight: normal; color: navy"_s);
    }
}

void TF_CotaTruckPrintPre::escolheIdioma(const QString& codigo)
{
    IdiomaSaida = codigo;
    MostraIdiomaCotacao();
}

void TF_CotaTruckPrintPre::SB_PORClick()
{
    escolheIdioma(u"1"_s);
}

void TF_CotaTruckPrintPre::SB_INGClick()
{
    escolheIdioma(u"2"_s);
}

void TF_CotaTruckPrintPre::SB_ESPClick()
{
    escolheIdioma(u"3"_s);
}

void TF_CotaTruckPrintPre::CB_ALLClick()
{
    // Ticking selects the enabled options, and unticking clears them all. A disabled box is set to
    // unticked in both cases, so an option without data stays out of the output.
    const bool todas = CB_ALL->isChecked();
    for (QCheckBox* c : Opcoes())
        c->setChecked(todas && c->isEnabled());
}

void TF_CotaTruckPrintPre::SB_ConfirmaClick()
{
    // Tests the single options and not CB_ALL, so ticking CB_ALL while no option is enabled still
    // ends in the message.
    bool alguma = false;
    for (QCheckBox* c : Opcoes())
        alguma = alguma || c->isChecked();
    if (!alguma) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    const QString tipo = EdTipo->text();
    if (tipo == u"print"_s)
        ImprimeCotacao();
    else if (tipo == u"pdf"_s)
        GeraPDFCotacao();
    else if (tipo == u"email"_s)
        EnviaCotacaoEmail();
}

// ---------------------------------------------------------------- charges

namespace cotaprint {

// Slot 2 named by the ad valorem box: a percentage and the box ticked.
bool adValoremListado(const TF_CotaTruckPrintPre& tela, int n)
{
    return n == 2 && porcentagemAdValorem() > 0 && tela.CB_AdVal->isChecked();
}

// Calls f(n, row) for each slot of the quotation's charge row (none without a row).
template <typename F>
void slotsTaxa(F&& f)
{
    // The fourteen slots are columns of one row, so the query is never advanced. The callback gets
    // the open query by reference and must read it before returning, because it is closed after
    // the loop. A return inside the callback skips that slot and not the rest.
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT * from S_CotaTruckTaxa"_s, u"where Ctt_CodCotacao = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigoCotacao());
    q.open();
    if (!q.isEmpty())
        for (int n = 1; n <= 14; ++n)
            f(n, q);
    q.close();
}

QString colunaTaxa(int n, const char* campo)
{
    // For example, slot 2 with Valor gives Ctt_Tx2Valor.
    return u"Ctt_Tx"_s + QString::number(n) + QLatin1String(campo);
}

void poeLinha(TaxasCotacao& t, const QString& nome, const QString& lado, double valor, const QString& moeda)
{
    // One append to each of the four lists keeps them the same length, so an index means the same
    // charge in all of them; the side-by-side memos and the e-mail loop depend on it. A zero
    // amount therefore adds an empty text instead of nothing.
    t.nomes << nome;
    t.lados << lado;
    t.valores << (text::sameCents(valor, 0) ? QString() : text::formatFloat(u"###,###,##0.00"_s, valor));
    t.moedas << moeda;
    t.totais.AcumulaTotalMoeda(moeda, valor);
}

} // namespace cotaprint

TaxasCotacao TF_CotaTruckPrintPre::MontaTaxasCotacao() const
{
    TaxasCotacao t;
    slotsTaxa([&](int n, db::Query& q) {
        const double valor = q.fieldByName(colunaTaxa(n, "Valor")).asFloat();
        const bool adValorem = adValoremListado(*this, n);
        // A zero charge is dropped, except slot 2 while its ad valorem option is in force. An
        // amount of 0.00 in slot 5 gives no line; the same in slot 2, with a percentage of 0.50
        // and the box ticked, gives a name with a blank amount.
        if (text::sameCents(valor, 0) && !adValorem)
            return;
        // The name is settled in three steps, the later one winning: the slot's own text, then the
        // name of its class if the code is not 0 and is found, and last the ad valorem caption.
        QString nome = q.fieldByName(colunaTaxa(n, "Nome")).asString();
        if (const int classe = q.fieldByName(colunaTaxa(n, "Classe")).asInteger(); classe != 0) {
            const QString daClasse = leNome(u"SELECT To_Nome from TxOutClasse where To_Codigo = :pp1"_s, classe);
            if (!daClasse.isEmpty())
                nome = daClasse;
        }
        if (adValorem)
            nome = CB_AdVal->text();
        poeLinha(t, nome, q.fieldByName(colunaTaxa(n, "Pgto")).asString(), valor,
                 PegaSiglaMoeda(q.fieldByName(colunaTaxa(n, "Moeda")).asInteger()));
    });
    return t;
}

TaxasCotacao TF_CotaTruckPrintPre::MontaTaxasEmail() const
{
    TaxasCotacao t;
    slotsTaxa([&](int n, db::Query& q) {
        const double valor = q.fieldByName(colunaTaxa(n, "Valor")).asFloat();
        // Unlike the printed list, a zero amount is skipped here even for the ad valorem slot, and
        // the stored name is used without looking up the class. The two outputs can therefore
        // differ in lines and names.
        if (text::sameCents(valor, 0))
            return;
        const QString nome =
            adValoremListado(*this, n) ? CB_AdVal->text() : q.fieldByName(colunaTaxa(n, "Nome")).asString();
        poeLinha(t, nome, q.fieldByName(colunaTaxa(n, "Pgto")).asString(), valor,
                 PegaSiglaMoeda(q.fieldByName(colunaTaxa(n, "Moeda")).asInteger()));
    });
    return t;
}

QString TF_CotaTruckPrintPre::MontaTotalTaxas(const cotacao::TotaisMoeda& totais) const
{
    // The words are translated on each call, so they follow the language in force. The name before
    // :: is the namespace cotacao; lookup there ignores the function cotacao().
    return cotacao::MontaTotalTaxas(totais, Tr(u"Taxas"_s), Tr(u"Estimativa"_s));
}

// ---------------------------------------------------------------- print and PDF

void TF_CotaTruckPrintPre::MontaCotacaoPrint(TF_CotaTruckPrint& pdf)
{
    const TF_Constantes& c = session().constantes();
    pdf.Cabecalho.fill(u"CNPJ"_s);

    const QString numero = campo("Cot_Numero");
    pdf.RL_Titulo->text = Tr(u"COTAÇÃO TRUCKING"_s) + u" - "_s + numero;
    // Called before HojeServidor is read. Since c is a reference to the session's constants,
    // values updated by the call are seen through it.
    PegaDataServidor();
    pdf.PDF_Data->text =
        text::placeAndDate(c.ECidade, dataIdioma(c.HojeServidor, u"dddd,  dd  MMMM  yyyy "_s));
    pdf.RLM_Inicio->lines = textoInicio();

    // The captions show whatever was chosen; only the values follow the options.
    pdf.R_Cliente->text = Tr(u"CLIENTE"_s) + u":"_s;
    pdf.R_RefCli->text = Tr(u"REF. CLIENTE:"_s);
    pdf.R_Transp->text = Tr(u"TRANSPOR.:"_s);
    pdf.R_OriLoc->text = Tr(u"ORIGEM"_s) + u":"_s;
    pdf.R_DesLoc->text = Tr(u"DESTINO"_s) + u":"_s;
    pdf.R_OriTer->text = Tr(u"TERMINAL"_s) + u":"_s;
    pdf.R_DesTer->text = Tr(u"TERMINAL"_s) + u":"_s;
    pdf.R_Peso->text = Tr(u"PESO (KGS):"_s);
    pdf.R_Cuba->text = Tr(u"CUBAGEM (M3):"_s);
    pdf.R_Valida->text = Tr(u"VALIDADE:"_s);

    // These values are emptied first, so an unticked option prints blank even if the layout was
    // filled before. RLL_Tipo is not among them because it is set below whatever was ticked.
    for (report::Label* l : {pdf.RLL_OriLoc, pdf.RLL_OriTer, pdf.RLL_DesLoc, pdf.RLL_DesTer, pdf.RLL_Cliente,
                             pdf.RLL_RefCli, pdf.RLL_Peso, pdf.RLL_Cuba, pdf.RLL_Valida, pdf.RLL_Transp})
        l->text.clear();
    if (CB_OriLoc->isChecked())
        pdf.RLL_OriLoc->text = campo("Cot_OriNome");
    if (CB_OriTer->isChecked())
        pdf.RLL_OriTer->text = campo("Cot_TermOriNome");
    if (CB_DesLoc->isChecked())
        pdf.RLL_DesLoc->text = campo("Cot_DesNome");
    if (CB_DesTer->isChecked())
        pdf.RLL_DesTer->text = campo("Cot_TermDesNome");
    if (CB_CliNome->isChecked())
        pdf.RLL_Cliente->text = nomeCliente();
    if (CB_CliRef->isChecked())
        pdf.RLL_RefCli->text = campo("Cot_ClienteRef");
    if (CB_PesoCuba->isChecked()) {
        // Each total is tested on its own, since the box can be ticked with just one of them
        // present; a missing one prints blank and not as 0.000.
        if (PesoTotal > 0)
            pdf.RLL_Peso->text = peso(PesoTotal);
        if (CubaTotal > 0)
            pdf.RLL_Cuba->text = peso(CubaTotal);
    }
    if (CB_Valida->isChecked())
        pdf.RLL_Valida->text = validade();
    if (CB_Transp->isChecked())
        pdf.RLL_Transp->text = razaoTransportadora();
    pdf.RLL_Tipo->text = campo("Cot_Carga");

    const TaxasCotacao taxas = MontaTaxasCotacao();
    pdf.RLM_TxNome->lines = taxas.nomes;
    pdf.RLM_TxPraca->lines = taxas.lados;
    pdf.RLM_TxValor->lines = taxas.valores;
    pdf.RLM_TxMoeda->lines = taxas.moedas;
    pdf.RLM_Total->clear();
    if (const QString total = MontaTotalTaxas(taxas.totais); !total.isEmpty())
        pdf.RLM_Total->add(total);

    pdf.RLM_Obs->clear();
    // The memo takes a list of lines, so the text is split at the newlines that toPlainText puts
    // between paragraphs.
    if (CB_ObsExt->isChecked())
        pdf.RLM_Obs->lines = M_CotaObs->toPlainText().split(u'\n');
    pdf.RLM_Final->lines = textoFinal();

    pdf.RLLAss1->text = c.EAssinatura;
    pdf.RLLAss2->text = c.EDepartamento;
    pdf.RLLAss3->text = c.EEmail;
    pdf.RLLAss4->text = c.ETelefone;
}

void TF_CotaTruckPrintPre::ImprimeCotacao()
{
    Erro.clear();
    // The layout is made in the output language, so its fixed captions are
    // too; the print and copies dialogs are the user's.
    std::optional<TF_CotaTruckPrint> pdf;
    // The optional stands outside the lambda because the report must outlast the filling and still
    // exist in printCopies, yet be constructed under lingua. On failure the method returns before
    // pdf is dereferenced.
    if (!documents::fill([&] {
            IdiomaDocumento lingua(IdiomaSaida);
            MontaCotacaoPrint(pdf.emplace());
        })) {
        Erro = u"erro"_s;
        return;
    }
    documents::printCopies(pdf->RLReport1, this);
}

void TF_CotaTruckPrintPre::GeraPDFCotacao()
{
    Erro.clear();
    // savePdf takes the report as an argument, so the layout has to exist before the filling
    // callback runs. It is built in a language scope of its own, which has ended when savePdf
    // starts; hence the second scope inside the callback.
    std::optional<TF_CotaTruckPrint> layout;
    {
        IdiomaDocumento lingua(IdiomaSaida);
        layout.emplace();
    }
    TF_CotaTruckPrint& pdf = *layout;
    documents::PdfSave save;
    save.prefix = u"CotaTruck_"_s;
    save.reference = campo("Cot_Numero");
    documents::savePdf(
        pdf.RLReport1, save,
        [&] {
            // Marked until the layout is whole: a fill that throws leaves it.
            Erro = u"erro"_s;
            IdiomaDocumento lingua(IdiomaSaida);
            MontaCotacaoPrint(pdf);
            Erro.clear();
        },
        this);
}

// ---------------------------------------------------------------- e-mail

QStringList TF_CotaTruckPrintPre::MontaDadosEmail()
{
    QStringList linhas;
    // Joins caption and value with two blanks. Unlike the printed grid, an unticked option leaves
    // out its whole line, caption included.
    const auto linha = [&](const QString& rotulo, const QString& valor) { linhas << rotulo + u"  "_s + valor; };
    if (CB_CliNome->isChecked())
        linha(Tr(u"CLIENTE"_s) + u":"_s, nomeCliente());
    if (CB_CliRef->isChecked())
        linha(Tr(u"REF. CLIENTE:"_s), campo("Cot_ClienteRef"));
    if (CB_Transp->isChecked())
        linha(history::maiusculasAZ(Tr(u"Transportadora"_s)) + u":"_s, razaoTransportadora());
    if (CB_OriLoc->isChecked())
        linha(Tr(u"ORIGEM"_s) + u":"_s, campo("Cot_OriNome"));
    if (CB_DesLoc->isChecked())
        linha(Tr(u"DESTINO"_s) + u":"_s, campo("Cot_DesNome"));
    // Both terminals carry the same caption, so with both ticked the order tells them apart:
    // origin first, then destination.
    if (CB_OriTer->isChecked())
        linha(Tr(u"TERMINAL"_s) + u":"_s, campo("Cot_TermOriNome"));
    if (CB_DesTer->isChecked())
        linha(Tr(u"TERMINAL"_s) + u":"_s, campo("Cot_TermDesNome"));
    if (CB_PesoCuba->isChecked()) {
        if (PesoTotal > 0)
            linha(Tr(u"PESO (KGS):"_s), peso(PesoTotal));
        if (CubaTotal > 0)
            linha(Tr(u"CUBAGEM (M3):"_s), peso(CubaTotal));
    }
    if (CB_Valida->isChecked())
        linha(Tr(u"VALIDADE:"_s), validade());
    return linhas;
}

QStringList TF_CotaTruckPrintPre::MontaCorpoCotacao()
{
    // The opening text enters as a single entry with newlines inside. EnviaCotacaoEmail joins the
    // whole list with the same character, so it still comes out as ordinary lines.
    QStringList corpo{Tr(u"COTAÇÃO TRUCKING"_s) + u" - "_s + campo("Cot_Numero"), QString(),
                      textoInicio().join(u'\n')};
    corpo << MontaDadosEmail();
    corpo << QString();
    const TaxasCotacao taxas = MontaTaxasEmail();
    for (int i = 0; i < taxas.nomes.size(); ++i)
        corpo << taxas.nomes[i] + u"  "_s + taxas.lados[i] + u"  "_s + taxas.valores[i] + u"  "_s + taxas.moedas[i];
    if (const QString total = MontaTotalTaxas(taxas.totais); !total.isEmpty())
        corpo << QString() << total;
    if (CB_ObsExt->isChecked())
        corpo << QString() << M_CotaObs->toPlainText();
    corpo << textoFinal().join(u'\n');
    return corpo;
}

QString TF_CotaTruckPrintPre::NomeParte() const
{
    // The names come from the quotation itself and not from the registrations that nomeCliente and
    // razaoTransportadora read. An index other than 0 or 1 gives the translated word Outro.
    switch (RG_Email->itemIndex()) {
    case 0:
        return campo("Cot_ClienteNome");
    case 1:
        return campo("Cot_TranspNome");
    default:
        return Tr(u"Outro"_s);
    }
}

QStringList TF_CotaTruckPrintPre::MontaCorpoEmail()
{
    const TF_Constantes& c = session().constantes();
    // These two calls come first because the list below reads HojeServidor and CabRazao from the
    // session.
    PegaDataServidor();
    carregaCabecalho();
    QStringList corpo{history::maiusculasAZ(session().endereco.CabRazao),
                      QString(),
                      text::placeAndDate(c.ECidade, dataRegional(c.HojeServidor, u"dddd, d  MMMM  yyyy"_s)),
                      QString(),
                      u"****  "_s + Tr(u"FAVOR CONFIRMAR O RECEBIMENTO"_s) + u" ****"_s,
                      QString()};
    // Choice 0 writes the whole quotation into the body, with the ticked options and the charges.
    // Otherwise one line names the quotation and the party.
    if (RG_Msg->itemIndex() == 0)
        corpo << MontaCorpoCotacao();
    else
        corpo << u"Trucking "_s + Tr(u"Cotação"_s) + u":   "_s + NomeParte();
    corpo << QString() << Tr(u"ATENCIOSAMENTE,"_s) << QString() << c.EAssinatura << c.EDepartamento
          << LinhaTelefones() << c.EEmail;
    return corpo;
}

void TF_CotaTruckPrintPre::EnviaCotacaoEmail()
{
    // Declared outside the block so that the texts outlive lingua: they are built in the output
    // language and handed to openScreen after that scope has ended.
    QString cotacaoPalavra, parte;
    QStringList corpo;
    {
        // The message is written in the output language; the composer that
        // shows it is the user's.
        IdiomaDocumento lingua(IdiomaSaida);
        cotacaoPalavra = Tr(u"Cotação"_s);
        parte = NomeParte();
        corpo = MontaCorpoEmail();
    }
    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, cotacaoPalavra},
                {u"L_ParaFanta"_s, parte},
                {u"Ed_Assunto"_s, cotacaoPalavra + u" - "_s + campo("Cot_Numero") + u" - Truck"_s},
                {u"M_Corpo"_s, corpo.join(u'\n')}},
               this);
}
