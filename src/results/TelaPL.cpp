/*
 * Builds and drives the P/L screen: helpers in `pl` make the button bar, the audit box and the
 * amount panels, and TelaPL arranges them and shows a calculation in them. The monta methods
 * create the widgets, and montaCorpo comes after the others because it lays out and connects what
 * they made. AbreTela then clears the screen and checks the currencies before first use. A
 * calculation runs through Calcula: clear, read the currencies, fill the totals, show the result
 * and, outside a batch, fill the panels. Comuns() gives the totals to the display methods, and the
 * panel names built in Paineis::grupo are the keys Valores uses to match panels with totals.
 */
#include "results/TelaPL.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/CalculoPL.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pl {

// The mask prints a zero with its decimals rather than as nothing, which is why LimpaZeros has to
// blank zeros afterwards. The trailing space keeps the digits off the edge of the right-aligned
// panels.
QString valorPainel(double v)
{
    return text::formatFloat(u"###,###,##0.00"_s, v) + u" "_s;
}

// Sets both text roles, since some widgets draw with WindowText and others with Text. The palette
// is copied from the widget first, so its other colours stay.
void pinta(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

Auditoria caixaAuditoria(QWidget* dono, db::DataSource* ds)
{
    Auditoria a;
    a.caixa = ui::named(new QGroupBox(u"AUDITORIA"_s, dono), "GB_Auditoria");
    // Binds one field of the box to its column. Only the audit date is open to typing; the user,
    // date and hour of the change are read-only here because antesDaAuditoria fills them when the
    // record is posted.
    auto campo = [&](const char* nome, const QString& coluna, bool somenteLeitura, const QString& formato) {
        auto* e = ui::named(new ui::DBEdit(a.caixa), nome);
        e->setDataSource(ds);
        e->setDataField(coluna);
        e->setReadOnly(somenteLeitura);
        e->setDisplayFormat(formato);
        return e;
    };
    a.data = campo("DB_Auditoria", u"Cs_Auditoria"_s, false, u"dd/MM/yyyy"_s);
    a.usuario = campo("DB_AudUsuario", u"Cs_AudUsuario"_s, true, {});
    a.usuData = campo("DB_AudUsuData", u"Cs_AudUsuData"_s, true, u"dd/MM/yyyy"_s);
    a.usuHora = campo("DB_AudUsuHora", u"Cs_AudUsuHora"_s, true, u"HH:mm:ss"_s);
    auto* g = new QGridLayout(a.caixa);
    ui::addLabeled(g, a.caixa, {{"Data", a.data, 0, 0, 1}, {"Alteração", a.usuario, 1, 0, 1}});
    g->addWidget(a.usuData, 2, 1);
    g->addWidget(a.usuHora, 3, 1);
    return a;
}

// Labels and click actions come from the caller, while the calendar and calculator open the same
// way for whoever uses the bar. Connections take `dono` as context, so they end with it.
Barra barraPL(QWidget* dono, db::DataSource* ds, const QList<QWidget*>& rotulos, const Cliques& cliques)
{
    Barra b;
    b.painel = ui::named(new QFrame(dono), "Panel1");
    b.painel->setFrameShape(QFrame::StyledPanel);
    b.painel->setFocusPolicy(Qt::StrongFocus);
    b.navegador = ui::named(new ui::DBNavigator(b.painel), "DBNavigator1");
    b.navegador->setDataSource(ds);
    b.navegador->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    b.calcular = ui::textButton(b.painel, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    b.relatorio = ui::textButton(b.painel, "SB_Relat", u"Relatório"_s, u"Relatório"_s);
    // Hidden and left out of the row laid out below, but still connected, so its action remains
    // bound to the button.
    b.relatorio->hide();
    b.impressao = ui::textButton(b.painel, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    b.pdf = ui::textButton(b.painel, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    b.calendario = ui::textButton(b.painel, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    b.calculadora = ui::textButton(b.painel, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    b.fechar = ui::textButton(b.painel, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    // There is nothing to print yet: Calcula enables both buttons after an interactive
    // calculation.
    b.impressao->setEnabled(false);
    b.pdf->setEnabled(false);
    // The caller made the labels under another parent; from here on the panel owns them.
    for (QWidget* r : rotulos)
        r->setParent(b.painel);
    registro::painelSuperior(b.painel, rotulos, b.navegador,
                             {b.calcular, b.impressao, b.pdf, b.calendario, b.calculadora}, b.fechar);
    const std::pair<QToolButton*, std::function<void()>> ligacoes[] = {
        {b.calcular, cliques.calcular}, {b.relatorio, cliques.relatorio}, {b.impressao, cliques.impressao},
        {b.pdf, cliques.pdf},           {b.fechar, cliques.fechar},       {b.calendario, [] { AbreCalendario(); }},
        {b.calculadora, [] { AbreCalculadora(); }},
    };
    for (const auto& [botao, clique] : ligacoes)
        QObject::connect(botao, &QToolButton::clicked, dono, ui::guard(clique));
    return b;
}

// Colours the whole `grupo` by the sign rule of resultadoAzul, blue when it holds and red
// otherwise.
void mostraResultado(double resultado, const QString& situacao, QLabel* pResult, QLabel* situacaoLabel,
                     const QList<QWidget*>& grupo)
{
    pResult->setText(valorPainel(resultado));
    const QColor cor = resultadoAzul(resultado) ? QColor(Qt::blue) : QColor(Qt::red);
    for (QWidget* w : grupo)
        pinta(w, cor);
    // Runs after the group is painted because the situation label may belong to it: painted
    // earlier, its red would be replaced by the result's colour. With an empty situation the
    // label's text is not touched.
    if (!situacao.isEmpty()) {
        situacaoLabel->setText(Tr(situacao));
        pinta(situacaoLabel, Qt::red);
    }
}

// Gate run before a navigator button acts. Without level "40" every button is stopped by the
// silent abort, editing and cancelling included. Only a post on a record being edited or inserted
// goes on to stamp the user, date and hour.
void antesDaAuditoria(db::Query& folha, ui::DBNavigator::Button botao, const std::function<void()>& posta)
{
    if (!TemNivel(u"40"_s))
        throw db::SilentAbort();
    if (botao != ui::DBNavigator::nbPost)
        return;
    if (folha.state() != db::DsState::Edit && folha.state() != db::DsState::Insert)
        return;
    // Called before the constants are read, as the stamps come from the session's server date and
    // time and not from this machine's clock.
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    folha.fieldByName(u"Cs_AudUsuario"_s).setAsString(k.ENome);
    folha.fieldByName(u"Cs_AudUsuData"_s).setAsDate(k.HojeServidor);
    folha.fieldByName(u"Cs_AudUsuHora"_s).setAsDateTime(k.AgoraServidor);
    // Last, so that the three stamps are already in the record when the caller's action saves it.
    posta();
}

// The minimum width is that of a nine-digit amount with separators, decimals and valorPainel's
// trailing space, plus a small margin, so an empty panel already has room for its value.
QLabel* Paineis::painel(QWidget* pai, const QString& nome)
{
    auto* p = new QLabel(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(p->fontMetrics().horizontalAdvance(u"999.999.999,99 "_s) + 8);
    return p;
}

// With `n` zero the label takes the next automatic number; otherwise it takes `n`. The number is
// both the key in `locais` and part of the object name, so the automatic ones must stay clear of
// those given explicitly: 4, 5, 6 and 17 on this screen.
QLabel* Paineis::rotuloLocal(QWidget* pai, int n)
{
    const int numero = n ? n : proximoLocal_++;
    auto* l = new QLabel(pai);
    l->setObjectName(u"L_Loc"_s + QString::number(numero));
    l->setAlignment(Qt::AlignCenter);
    locais.insert(numero, l);
    return l;
}

// Builds a box with the rows Original and Aberto and a column for each currency. `marcas` may be
// null; otherwise it must point to two labels, one for each row, which become children of the box.
QGroupBox* Paineis::grupo(QWidget* dono, const char* nomeCaixa, const QString& titulo, const char* letra, bool local,
                          QLabel** marcas)
{
    auto* caixa = ui::named(new QGroupBox(titulo, dono), nomeCaixa);
    auto* g = new QGridLayout(caixa);
    QList<QPair<QString, QLabel*>> colunas;
    // Without the local currency the box has no LOC panels at all, so nobody may look them up by
    // name.
    if (local)
        colunas << qMakePair(u"LOC"_s, rotuloLocal(caixa));
    colunas << qMakePair(u"USD"_s, new QLabel(u"US$"_s, caixa)) << qMakePair(u"EUR"_s, new QLabel(u"Outras $"_s, caixa));
    // Grid column 0 holds the row titles and column 1 the optional marks, so amounts start at 2.
    // With the local currency, LOC, USD and EUR fall in columns 2, 3 and 4.
    for (int c = 0; c < colunas.size(); ++c) {
        colunas[c].second->setAlignment(Qt::AlignCenter);
        g->addWidget(colunas[c].second, 0, c + 2);
    }
    const char* linhas[] = {"Ori", "Abe"};
    const char* titulos[] = {"Original", "Aberto"};
    for (int r = 0; r < 2; ++r) {
        g->addWidget(new QLabel(QString::fromUtf8(titulos[r]), caixa), r + 1, 0);
        if (marcas) {
            g->addWidget(marcas[r], r + 1, 1);
            marcas[r]->setParent(caixa);
        }
        for (int c = 0; c < colunas.size(); ++c) {
            // The name is assembled from letter, row and currency: "M", "Ori" and "USD" give
            // "p_M_OriUSD". Valores spells these names out, so a change to any part must be made
            // there too.
            const QString nome = u"p_"_s + QLatin1String(letra) + u"_"_s + QLatin1String(linhas[r]) + colunas[c].first;
            QLabel* p = painel(caixa, nome);
            paineis.insert(nome, p);
            moedas.insert(nome, colunas[c].second);
            ordem << nome;
            g->addWidget(p, r + 1, c + 2);
        }
    }
    return caixa;
}

// A box with a single amount in local currency. Its panel is handed back through `p` and is not
// entered in `paineis`, so it is reached by that pointer and not by name. `linha`, when given,
// receives the row's layout so the caller can add to it.
QGroupBox* Paineis::unico(QWidget* dono, const char* nomeCaixa, const QString& titulo, QLabel*& p, const char* nome,
                          int local, QHBoxLayout** linha)
{
    auto* caixa = ui::named(new QGroupBox(titulo, dono), nomeCaixa);
    auto* h = new QHBoxLayout(caixa);
    h->addWidget(rotuloLocal(caixa, local));
    p = painel(caixa, QString::fromUtf8(nome));
    h->addWidget(p, 1);
    if (linha)
        *linha = h;
    return caixa;
}

// Reaches the labels made by rotuloLocal, both the LOC headings and those of the single boxes; the
// US$ and "Outras $" headings keep their text.
void Paineis::rotulaLocal(const QString& sigla)
{
    for (QLabel* l : std::as_const(locais))
        l->setText(sigla);
}

} // namespace pl

// A code of 0 means the currency is not registered. Both are tested before returning, so a user
// missing both sees two messages in one go.
bool ConfereMoedasPL(MoedasPL& m, ui::MessageDlg& md)
{
    const QString necessario = Tr(u"Necessário"_s) + u" "_s + Tr(u"Cadastrar"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s;
    bool falta = false;
    if (m.local == 0) {
        md.execute(necessario + Tr(u"Local"_s), ui::mkInformation, PegaIdioma());
        falta = true;
    }
    if (m.dolar == 0) {
        md.execute(necessario + u"USD"_s, ui::mkInformation, PegaIdioma());
        falta = true;
    }
    // One missing currency discards both, so that no caller goes on with half a pair.
    if (falta)
        m = MoedasPL{};
    return !falta;
}

TelaPL::TelaPL(QWidget* owner, const char* nome, db::Query& folha, db::DataSource& fonte, const QString& modo)
    : ui::Form(owner, nome, u"P/L"_s), folha_(folha), fonte_(fonte), modo_(modo)
{
}

void TelaPL::montaBarra(const QList<QWidget*>& rotulos)
{
    const pl::Barra barra = pl::barraPL(this, &fonte_, rotulos,
                                        {[this] { SB_CalcularClick(); }, [this] { SB_RelatClick(); },
                                         [this] { SB_PrintClick(); }, [this] { SB_PdfClick(); },
                                         [this] { SB_FecharClick(); }});
    Panel1 = barra.painel;
    DBNavigator1 = barra.navegador;
    SB_Calcular = barra.calcular;
    SB_Relat = barra.relatorio;
    SB_Print = barra.impressao;
    SB_Pdf = barra.pdf;
    SB_Calendario = barra.calendario;
    SB_Calculadora = barra.calculadora;
    SB_Fechar = barra.fechar;
}

// Master is built before Houses, and the automatic local label numbers follow that order. Each
// array of marks, when not null, holds two labels: Original, then Aberto.
void TelaPL::montaGrupos(QLabel** marcasMaster, QLabel** marcasHouses)
{
    GB_Master = paineis_.grupo(this, "GB_Master", u"MASTER"_s, "M", true, marcasMaster);
    GB_Houses = paineis_.grupo(this, "GB_Houses", u"HOUSES"_s, "H", true, marcasHouses);
}

// Needs GB_Master, GB_Houses and GB_Invoice to exist already; the last is not made by montaGrupos.
// `quarto` fills the remaining corner.
QGridLayout* TelaPL::gradeGrupos(QWidget* quarto)
{
    auto* grupos = new QGridLayout;
    grupos->addWidget(GB_Master, 0, 0);
    grupos->addWidget(GB_Houses, 0, 1);
    grupos->addWidget(GB_Invoice, 1, 0);
    grupos->addWidget(quarto, 1, 1);
    return grupos;
}

// The order of the list matters: RotulaTela sets the translated titles by position, 0 for paid, 1
// for received and 2 for settled.
QList<QGroupBox*> TelaPL::montaPagos(const char* pago, const char* recebido, const char* liquidada)
{
    pagos_ = {paineis_.unico(this, pago, u"Master Pago"_s, p_M_Pag, "p_M_Pag", 4),
              paineis_.unico(this, recebido, u"House Recebido"_s, p_H_Rec, "p_H_Rec", 5),
              paineis_.unico(this, liquidada, u"Invoice Liquidada"_s, p_I_Liq, "p_I_Liq", 6)};
    return pagos_;
}

void TelaPL::montaResultado()
{
    QHBoxLayout* resultado = nullptr;
    // The number 17 is how CalculaResultadoPL finds this box's currency label again to colour it.
    GB_Resultado = paineis_.unico(this, "GB_Resultado", u"Resultado"_s, pResult, "pResult", 17, &resultado);
    L_PT = ui::named(new QLabel(GB_Resultado), "L_PT");
    // The situation appears only after "Calcular": its room is kept from the
    // start, so the window does not widen under the user's mouse.
    L_PT->setMinimumWidth(L_PT->fontMetrics().horizontalAdvance(Tr(u"Parcial"_s)));
    // Ignoring the width hint keeps a longer text from widening the box; the minimum above still
    // holds.
    L_PT->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    resultado->addWidget(L_PT);
}

// Joins the pieces into the window, so the bar, `grupos` and `totais` must be ready. `antesObs`
// may be null, and then the notes start the footer.
void TelaPL::montaCorpo(QGridLayout* grupos, QHBoxLayout* totais, QWidget* antesObs)
{
    GB_Obs = ui::named(new QGroupBox(u"Observação"_s, this), "GB_Obs");
    M_Obs = ui::named(new QPlainTextEdit(GB_Obs), "M_Obs");
    M_Obs->setReadOnly(true);
    M_Obs->setMinimumHeight(60);
    (new QVBoxLayout(GB_Obs))->addWidget(M_Obs);

    const pl::Auditoria auditoria = pl::caixaAuditoria(this, &fonte_);
    GB_Auditoria = auditoria.caixa;
    DB_Auditoria = auditoria.data;
    DB_AudUsuario = auditoria.usuario;
    DB_AudUsuData = auditoria.usuData;
    DB_AudUsuHora = auditoria.usuHora;

    auto* rodape = new QHBoxLayout;
    if (antesObs)
        rodape->addWidget(antesObs);
    rodape->addWidget(GB_Obs, 1);
    rodape->addWidget(GB_Auditoria);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 120);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(grupos);
    box->addLayout(totais);
    box->addLayout(rodape, 1);
    box->addWidget(StatusBar1);

    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    // Comes once the screen's widgets exist.
    registerTexts();
}

// Returns false when a currency is missing, after the user has been told; the caller should then
// not go on with the screen.
bool TelaPL::AbreTela()
{
    RotulaMoedaLocal();
    ZeraTotais();
    Status();
    if (!PegaMoedas())
        return false;
    LimpaZeros();
    Panel1->setFocus();
    return true;
}

void TelaPL::RotulaTela(const QString& titulo)
{
    setWindowTitle(titulo);
    SB_Calcular->setText(Tr(u"Calcular"_s) + u"  "_s + session().constantes().EdLocSigla);
    pagos_.at(0)->setTitle(u"Master "_s + Tr(u"Pago"_s));
    pagos_.at(1)->setTitle(u"House "_s + Tr(u"Recebido"_s));
    pagos_.at(2)->setTitle(u"Invoice "_s + Tr(u"Liquidada"_s));
}

void TelaPL::RotulaMoedaLocal()
{
    paineis_.rotulaLocal(session().constantes().EdLocSigla);
}

void TelaPL::ZeraTotais()
{
    M_Obs->clear();
    pResult->clear();
    moedas = MoedasPL{};
    ZeraCalculo();
}

// Depends on `lote_`, which Calcula sets beforehand. In a batch the currencies are taken as found,
// with no check and no message, and the answer is true; otherwise `erro_` records a missing one.
bool TelaPL::PegaMoedas()
{
    erro_ = false;
    moedas = PegaMoedasPL(session().connection());
    if (lote_)
        return true;
    erro_ = !ConfereMoedasPL(moedas, MD);
    return !erro_;
}

void TelaPL::SB_CalcularClick()
{
    Calcula(false);
}

void TelaPL::SB_RelatClick()
{
    Calcula(true);
}

// Shared by the two buttons. In a batch it computes the totals, the notes and the result but stops
// before the amount panels and the print buttons.
void TelaPL::Calcula(bool lote)
{
    lote_ = lote;
    ZeraTotais();
    if (!PegaMoedas())
        return;
    // These notes go in first; MostraTotais adds the lines on open amounts below them.
    for (const QString& linha : CalculaTotais(lote))
        M_Obs->appendPlainText(linha);
    CalculaResultadoPL();
    if (lote)
        return;
    // Writes every total, zeros included, so LimpaZeros must follow to blank them.
    MostraTotais();
    LimpaZeros();
    SB_Print->setEnabled(true);
    SB_Pdf->setEnabled(true);
}

void TelaPL::CalculaResultadoPL()
{
    const pl::TotaisComuns& t = Comuns();
    pl::mostraResultado(t.Resultado, t.Situacao, pResult, L_PT, {GB_Resultado, L_PT, L_Loc(17), pResult});
}

// The one list of panels and their totals, used both to fill and to blank them, so the two cannot
// drift apart. The panels named EUR carry the totals of the other currencies, as their heading
// says, and invoices have no local amount. pResult is left out, so a result of zero stays visible.
QList<QPair<QLabel*, double>> TelaPL::Valores() const
{
    const pl::TotaisComuns& t = Comuns();
    const QPair<const char*, double> campos[] = {
        {"p_M_OriLOC", t.MasOriLoc}, {"p_M_OriUSD", t.MasOriUsd},   {"p_M_OriEUR", t.MasOriOutras},
        {"p_M_AbeLOC", t.MasAbeLoc}, {"p_M_AbeUSD", t.MasAbeUsd},   {"p_M_AbeEUR", t.MasAbeOutras},
        {"p_H_OriLOC", t.HouOriLoc}, {"p_H_OriUSD", t.HouOriUsd},   {"p_H_OriEUR", t.HouOriOutras},
        {"p_H_AbeLOC", t.HouAbeLoc}, {"p_H_AbeUSD", t.HouAbeUsd},   {"p_H_AbeEUR", t.HouAbeOutras},
        {"p_I_OriUSD", t.InvOriUsd}, {"p_I_OriEUR", t.InvOriOutras}, {"p_I_AbeUSD", t.InvAbeUsd},
        {"p_I_AbeEUR", t.InvAbeOutras},
    };
    QList<QPair<QLabel*, double>> out;
    for (const auto& [nome, v] : campos)
        out << qMakePair(Painel(QLatin1String(nome)), v);
    out << qMakePair(p_M_Pag, t.MasPago) << qMakePair(p_H_Rec, t.HouRecebido) << qMakePair(p_I_Liq, t.InvLiquidada);
    return out;
}

QStringList TelaPL::EmAberto() const
{
    return pl::linhasEmAberto(Comuns(), [](const QString& t) { return Tr(t); });
}

void TelaPL::MostraTotais()
{
    for (const auto& [p, v] : Valores())
        p->setText(pl::valorPainel(v));
    for (const QString& linha : EmAberto())
        M_Obs->appendPlainText(linha);
}

// Tests the total and not the printed text: 0.004 prints as zero but is kept.
void TelaPL::LimpaZeros()
{
    for (const auto& [p, v] : Valores())
        if (v == 0)
            p->clear();
}

// Takes the focus out of the field being typed in before the level check and the stamps.
void TelaPL::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    pl::antesDaAuditoria(folha_, button, [this] { PostaAuditoria(); });
}

void TelaPL::DBNavigator1Click(ui::DBNavigator::Button)
{
    Status();
}

void TelaPL::Status()
{
    StatusPanel[1]->setText(modo_);
}

void TelaPL::SB_FecharClick()
{
    close();
}
