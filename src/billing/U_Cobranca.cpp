/*
 * Runs the billing-notice screen of the process current in qyServ: the user ticks fixed charges
 * and open-ended lines, picks a mode and a due date, and stores a notice. In calculated mode
 * SB_CalculaClick has to run first; it leaves deductions and advances in members that MontaEscolha
 * later hands on for storing. In original-currency mode the notice can be stored directly. Ticking
 * or unticking a charge goes through LimpaCalculo, which discards the shown result and, in
 * calculated mode, demands a new calculation. Receipt, Nota Fiscal, bank slip and cancellation
 * work on the current row of qyCobra, which is reopened after a change so the list shows what the
 * database holds.
 */
#include "billing/U_Cobranca.h"

#include "billing/CalculoRecibo.h"
#include "billing/GravaCobranca.h"
#include "billing/U_Adicional.h"
#include "billing/U_AdicionalDeducao.h"
#include "billing/U_AdicionalTaxas.h"
#include "billing/U_BoletoEmissao.h"
#include "billing/U_CobrancaPreNEW.h"
#include "billing/U_NFFat_EmissaoCobranca.h"
#include "data/Moedas.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ScrollPage.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The session's shared list of notices. Its current row is the notice the actions below work on,
// so any close, open or move in between changes what they read.
db::Query& cobra()
{
    return session().serv().qyCobra;
}

db::Query& taxas()
{
    return session().serv().qyAdicional;
}

int codigoServico()
{
    return db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt();
}

// Reads one field of charge n from the current qyAdicional row, as that dataset holds it. Where
// the figures go into a notice, SB_CalculaClick and MontaEscolha read through cobranca::LeSlots
// instead.
QVariant campoSlot(int n, const char* campo)
{
    return db::currentValue(taxas(), slot::coluna(u"Adc"_s, n, QLatin1String(campo)));
}

// Translates each word on its own and joins them with blanks, so each word needs its own
// translation entry and the word order is the same in every language.
QString palavras(std::initializer_list<const char16_t*> ps)
{
    QStringList out;
    for (const char16_t* p : ps)
        out << Tr(QString::fromUtf16(p));
    return out.join(u" "_s);
}

} // namespace

// Builds the whole screen in code and connects the handlers. Object names matter beyond this
// method: SelecaoConfere finds the charges' group by its name.
TF_Cobranca::TF_Cobranca(QWidget* owner) : ui::Form(owner, "F_Cobranca", u"Aviso de Cobrança"_s)
{
    db::DataSource* processo = &session().serv().DS_Serv;
    // The notice asks for the room its content needs; it scrolls only in a
    // window smaller than that.
    ScrollBox1 = ui::named(new ui::ScrollPage(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* conteudo = new QWidget(ScrollBox1);
    ScrollBox1->setWidget(conteudo);

    DBText1 = ui::named(new ui::DBEdit(conteudo), "DBText1");
    DBText2 = ui::named(new ui::DBEdit(conteudo), "DBText2");
    for (auto [e, campo] : {std::pair{DBText1, u"Sv_Referencia"_s}, std::pair{DBText2, u"Sv_Tipo"_s}}) {
        e->setDataSource(processo);
        e->setDataField(campo);
        e->setReadOnly(true);
    }

    auto* slots_ = ui::named(new QGroupBox(u"Conceitos"_s, conteudo), "GB_Taxas");
    auto* grade = new QGridLayout(slots_);
    for (int n = 1; n <= Slots; ++n) {
        CB_Tx[n] = new QCheckBox(slots_);
        CB_Tx[n]->setObjectName(u"CB_Tx"_s + QString::number(n));
        grade->addWidget(CB_Tx[n], (n - 1) % 7, (n - 1) / 7);
        // Uses toggled rather than clicked, so ticks set by code, as in CB_TodosClick and
        // HabilitaTaxas, discard the calculation too. LimpaCalculo touches widgets created further
        // down, so no box may be toggled before the constructor has made them.
        connect(CB_Tx[n], &QCheckBox::toggled, this, ui::guard([this] { LimpaCalculo(); }));
    }
    CB_Todos = ui::named(new QCheckBox(u"Todos"_s, slots_), "CB_Todos");
    grade->addWidget(CB_Todos, 7, 0);
    SB_NEWConc = ui::textButton(slots_, "SB_NEWConc", u"Outros Conceitos"_s, u"Outros Conceitos"_s);
    CB_NEWConc = ui::named(new QCheckBox(u"Outros Conceitos"_s, slots_), "CB_NEWConc");
    grade->addWidget(SB_NEWConc, 8, 0);
    grade->addWidget(CB_NEWConc, 8, 1);

    RG_Opcoes = new ui::RadioGroup(u"RG_Opcoes"_s, u"Opções - Emissão"_s,
                                   {u"Valor Calculado"_s, u"Valor Moeda Original"_s}, 1, conteudo);
    // The screen starts in original-currency mode. Even so "Gerar" starts disabled below, until a
    // change of choice enables it.
    RG_Opcoes->setItemIndex(1);
    RG_Titulo = new ui::RadioGroup(u"RG_Titulo"_s, u"Opções"_s,
                                   {u"Aviso de Cobrança"_s, u"Demonstrativo a Receber"_s,
                                    u"Solicitação de Numerário"_s, u"Demonstrativo a Devolver"_s,
                                    u"Emissão de Documentos"_s, u"Nota de Despesas"_s, u"Fatura"_s},
                                   2, conteudo);
    RG_Titulo->setItemIndex(1);
    RG_Vencto = new ui::RadioGroup(u"RG_Vencto"_s, u"Vencimento"_s, {u"Sim"_s, u"Não"_s}, 2, conteudo);
    RG_Vencto->setItemIndex(0);
    DateEdit1 = ui::named(new ui::DateEdit(conteudo), "DateEdit1");
    pValorTotal = ui::named(new QLabel(conteudo), "pValorTotal");
    pSaldoAdianta = ui::named(new QLabel(conteudo), "pSaldoAdianta");
    // This hidden text doubles as a switch: exactly "0" tells MontaEscolha to deduct no advance.
    // Code that resets it must write "0", not an empty text.
    Ed_Adianta = ui::named(new QLineEdit(u"0"_s, conteudo), "Ed_Adianta");
    Ed_Adianta->hide();
    EditExpImp = ui::named(new QLineEdit(conteudo), "EditExpImp");
    EditExpImp->hide();
    ImageLocal = ui::named(new QLabel(conteudo), "ImageLocal");
    ImageLocal->hide();

    auto* valores = new QGridLayout;
    valores->addWidget(new QLabel(u"Vencimento"_s, conteudo), 0, 0);
    valores->addWidget(DateEdit1, 0, 1);
    valores->addWidget(new QLabel(u"Valor Parcial"_s, conteudo), 1, 0);
    valores->addWidget(pValorTotal, 1, 1);
    valores->addWidget(new QLabel(u"Adiantamento"_s, conteudo), 2, 0);
    valores->addWidget(pSaldoAdianta, 2, 1);

    auto* barra = ui::named(new QFrame(conteudo), "PanelBotoes");
    // Each row holds the address of a button member, so the loop below both creates the button and
    // stores it in that member. A new button needs its row here and a connect further down.
    const struct {
        QToolButton** botao;
        const char* nome;
        const char16_t* texto;
        const char16_t* dica;
    } botoes_[] = {{&SB_Calcula, "SB_Calcula", u"Calcular", u"Calcular"},
                   {&SB_GeraCobranca, "SB_GeraCobranca", u"Gerar", u"Gerar"},
                   {&SB_Adianta, "SB_Adianta", u"Adiantamento", u"Visualizar Adiantamento"},
                   {&SB_DelAdianta, "SB_DelAdianta", u"Deletar", u"Deletar"},
                   {&SB_Recibo, "SB_Recibo", u"Recibo", u"Recibo"},
                   {&SB_NotaFiscal, "SB_NotaFiscal", u"Nota Fiscal", u"Nota Fiscal"},
                   {&SB_RecibosVer, "SB_RecibosVer", u"Recibo", u"Recibo"},
                   {&SB_Print, "SB_Print", u"Impressão", u"Impressão"},
                   {&SB_PDF, "SB_PDF", u"PDF", u"PDF"},
                   {&SB_EMail, "SB_EMail", u"E-mail", u"E-mail"},
                   {&SB_Boleto, "SB_Boleto", u"Boleto", u"Boleto"},
                   {&SB_Delete, "SB_Delete", u"Cancelar", u"Deletar"}};
    auto* botoes = new QHBoxLayout(barra);
    for (const auto& b : botoes_) {
        *b.botao = ui::textButton(barra, b.nome, QString::fromUtf16(b.texto), QString::fromUtf16(b.dica));
        botoes->addWidget(*b.botao);
    }
    BB_Fechar = ui::named(new QPushButton(u"Fechar"_s, barra), "BB_Fechar");
    botoes->addStretch();
    botoes->addWidget(BB_Fechar);
    // Neither button is usable until something is chosen: LimpaCalculo or RG_OpcoesClick then
    // enables the one that fits the mode.
    SB_Calcula->setEnabled(false);
    SB_GeraCobranca->setEnabled(false);

    auto* emitidas = ui::named(new QGroupBox(u"Emitidas"_s, conteudo), "GB_Emitidas");
    DBGrid1 = ui::named(new ui::DBGrid(emitidas), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Cob_ValorTotal"_s, u"Total"_s, 90, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Mo_Sigla"_s, u"Md"_s, 40),
                         ui::gridColumn(u"Cob_Status"_s, u"Status"_s, 80),
                         ui::gridColumn(u"Cob_Numero"_s, u"Número"_s, 120),
                         ui::gridColumn(u"Cob_FilialNome"_s, u"Filial"_s, 90),
                         ui::gridColumn(u"NF_Numero"_s, u"Nota Fiscal"_s, 80),
                         ui::gridColumn(u"Cob_Vencimento"_s, u"Vencto"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Cob_Usuario"_s, u"Emissão"_s, 90),
                         ui::gridColumn(u"Cob_DataEmissao"_s, u"Data"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Cob_UsuHora"_s, u"Hora"_s, 70, u"HH:mm:ss"_s)});
    DBGrid1->setDataSource(&session().serv().DS_Cobra);
    (new QVBoxLayout(emitidas))->addWidget(DBGrid1);

    auto* topo = new QHBoxLayout;
    topo->addWidget(DBText1);
    topo->addWidget(DBText2);
    auto* meio = new QHBoxLayout;
    meio->addWidget(slots_, 1);
    // The options beside the charges, the due date and the amounts beside
    // the way the notice goes out, so the list below keeps its room on a
    // laptop's screen.
    auto* opcoes = new QGridLayout;
    opcoes->addWidget(RG_Opcoes, 0, 0);
    auto* vencimento = new QVBoxLayout;
    vencimento->addWidget(RG_Vencto);
    vencimento->addLayout(valores);
    opcoes->addLayout(vencimento, 0, 1);
    opcoes->addWidget(RG_Titulo, 1, 0, 1, 2);
    opcoes->setRowStretch(2, 1);
    meio->addLayout(opcoes);
    auto* box = new QVBoxLayout(conteudo);
    box->addLayout(topo);
    box->addLayout(meio);
    box->addWidget(barra);
    box->addWidget(emitidas, 1);
    box->addWidget(Ed_Adianta);
    box->addWidget(EditExpImp);
    box->addWidget(ImageLocal);
    (new QVBoxLayout(this))->addWidget(ScrollBox1);

    // Ctrl+Delete never deletes a notice: a notice ends only by cancellation.
    listKeys({DBGrid1});
    // The filter lets eventFilter see the focus, mouse and key events of this box before the box
    // itself does.
    CB_NEWConc->installEventFilter(this);
    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(RG_Opcoes, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_OpcoesClick(); }));
    connect(RG_Titulo, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_TituloClick(); }));
    connect(SB_NEWConc, &QToolButton::clicked, this, ui::guard([this] { SB_NEWConcClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
    connect(SB_DelAdianta, &QToolButton::clicked, this, ui::guard([this] { SB_DelAdiantaClick(); }));
    connect(SB_RecibosVer, &QToolButton::clicked, this, ui::guard([this] { SB_RecibosVerClick(); }));
    connect(SB_Adianta, &QToolButton::clicked, this, ui::guard([this] { AbreAdiantamentosProcesso(*this); }));
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { SB_PrintClick(); }));
    connect(SB_PDF, &QToolButton::clicked, this, ui::guard([this] { SalvaAvisoPdf(Escolha()); }));
    connect(SB_EMail, &QToolButton::clicked, this, ui::guard([this] { EmailAviso(Escolha()); }));
    connect(SB_Recibo, &QToolButton::clicked, this, ui::guard([this] { SB_ReciboClick(); }));
    connect(SB_NotaFiscal, &QToolButton::clicked, this, ui::guard([this] { SB_NotaFiscalClick(); }));
    connect(SB_Boleto, &QToolButton::clicked, this, ui::guard([this] { SB_BoletoClick(); }));
    connect(SB_Calcula, &QToolButton::clicked, this, ui::guard([this] { SB_CalculaClick(); }));
    connect(SB_GeraCobranca, &QToolButton::clicked, this, ui::guard([this] { SB_GeraCobrancaClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { close(); });
    registerTexts();
}

// Takes the filter off while this object is still a TF_Cobranca; the child box itself is destroyed
// later, by the base classes.
TF_Cobranca::~TF_Cobranca()
{
    CB_NEWConc->removeEventFilter(this);
}

// Sets the screen's starting state from the current process. The labels come from qyAdicional
// before HabilitaTaxas decides which boxes can be used. The count of open-ended lines then sets
// the caption and availability of their box.
void TF_Cobranca::FormShow()
{
    ScrollBox1->setFocus();
    RG_Opcoes->setTitle(Tr(u"Opções"_s) + u" - "_s + Tr(u"Emissão"_s));
    RG_Opcoes->item(1)->setText(palavras({u"Valor", u"Moeda", u"Original"}));
    VencimentoPadrao();
    Ed_Adianta->setText(u"0"_s);
    for (int n = 1; n <= Slots; ++n)
        CB_Tx[n]->setText(campoSlot(n, "Nome").toString());
    HabilitaTaxas();
    ContaConceitosCobranca();
    // A choice left by an earlier notice screen is never taken over.
    ApagaNewConceito();
}

// The due date defaults to the server's today plus the client's payment term in days. With a term
// of 15 on 20 March it is 4 April; a term of zero or less gives today. PegaDataServidor is called
// first because HojeServidor is read right after it.
void TF_Cobranca::VencimentoPadrao()
{
    PegaDataServidor();
    const QDate hoje = session().constantes().HojeServidor;
    const int prazo = session()
                          .connection()
                          .scalar(u"SELECT Cl_PrazoPgImp from Cliente\nwhere Cl_Codigo = :ppCod"_s,
                                  {{u"ppCod"_s, db::currentValue(session().serv().qyServ, u"Sv_ClienteCod"_s).toInt()}})
                          .toInt();
    DateEdit1->setValue(prazo > 0 ? hoje.addDays(prazo) : hoje);
}

// A charge can be ticked only when it has no receipt date, its original value is not zero and it
// is not among those slot::cobrados reports for the process. The last are also unticked; a tick
// that was on then fires toggled and so LimpaCalculo. The method is run again after storing or
// cancelling, since both change which charges are billed.
void TF_Cobranca::HabilitaTaxas()
{
    const slot::Marcas cobrados = slot::cobrados(session().connection(), codigoServico());
    for (int n = 1; n <= Slots; ++n) {
        const bool recebido = db::dateSet(campoSlot(n, "RecDt").toDate());
        CB_Tx[n]->setEnabled(!recebido && campoSlot(n, "VlrOri").toDouble() != 0);
        if (cobrados[size_t(n)]) {
            CB_Tx[n]->setEnabled(false);
            CB_Tx[n]->setChecked(false);
        }
    }
    // An open list ends on its first row, so code running after this method finds that notice
    // current.
    if (cobra().active())
        cobra().first();
}

// Discards the displayed result and sets the two buttons for the mode. In calculated mode
// "Calcular" goes on and "Gerar" off, which forces a new calculation before anything is stored. In
// original-currency mode it is the reverse, since there is nothing to calculate. The "0" in
// Ed_Adianta also keeps the advances of an earlier calculation out of the next notice.
void TF_Cobranca::LimpaCalculo()
{
    pValorTotal->clear();
    pSaldoAdianta->clear();
    Ed_Adianta->setText(u"0"_s);
    SB_Calcula->setEnabled(true);
    const bool calculado = RG_Opcoes->itemIndex() == 0;
    SB_GeraCobranca->setEnabled(!calculado);
    if (!calculado)
        SB_Calcula->setEnabled(false);
}

// Skips disabled boxes, so a charge already billed, received or without a value is not ticked
// along with the rest. Each box that changes runs LimpaCalculo through its toggled signal.
void TF_Cobranca::CB_TodosClick()
{
    for (int n = 1; n <= Slots; ++n)
        if (CB_Tx[n]->isEnabled())
            CB_Tx[n]->setChecked(CB_Todos->isChecked());
}

// Switching mode also drops the choice of open-ended lines, because the chooser was opened for one
// mode and its result belongs to that mode. ContaConceitosCobranca puts the plain count back in a
// caption that may show a chosen total. "Gerar" is enabled here even with nothing ticked;
// SelecaoConfere checks the choice when it is clicked.
void TF_Cobranca::RG_OpcoesClick()
{
    const bool calculado = RG_Opcoes->itemIndex() == 0;
    SB_Calcula->setEnabled(calculado);
    SB_GeraCobranca->setEnabled(!calculado);
    if (!calculado) {
        pValorTotal->clear();
        pSaldoAdianta->clear();
        Ed_Adianta->setText(u"0"_s);
    }
    ContaConceitosCobranca();
    CB_NEWConc->setChecked(false);
}

// The title presets whether the due date is shown: "Aviso de Cobrança" sets "Sim", and the next
// two titles set "Não". The remaining titles leave the user's setting as it is.
void TF_Cobranca::RG_TituloClick()
{
    const int titulo = RG_Titulo->itemIndex();
    if (titulo == 0)
        RG_Vencto->setItemIndex(0);
    else if (titulo == 1 || titulo == 2)
        RG_Vencto->setItemIndex(1);
}

// ---------------------------------------------------------------- open-ended lines

void TF_Cobranca::ContaConceitosCobranca()
{
    // Counts every open-ended line of the process, billed or not. The number decides only whether
    // the chooser can be opened and what the caption says, not what will be billed.
    QtdeOutrosConceitos = session()
                              .connection()
                              .scalar(u"SELECT Count(0) as Qte from S_AdicionalNew\nwhere Adn_CodServ = :ppServ"_s,
                                      {{u"ppServ"_s, codigoServico()}})
                              .toInt();
    const QString texto = palavras({u"Outros", u"Conceitos"}) + u" ("_s + QString::number(QtdeOutrosConceitos) + u")"_s;
    SB_NEWConc->setText(texto);
    CB_NEWConc->setText(texto);
    CB_NEWConc->setEnabled(QtdeOutrosConceitos > 0);
}

void TF_Cobranca::ApagaNewConceito()
{
    ui::runGuarded([] { TF_CobrancaPreNEW::ApagaNewConceito(); });
}

void TF_Cobranca::SB_NEWConcClick()
{
    if (QtdeOutrosConceitos > 0) {
        EscolheConceitosNew();
        return;
    }
    MD.execute(Tr(u"Não existe"_s) + u" "_s + palavras({u"Outros", u"Conceitos"}), ui::mkInformation, PegaIdioma());
}

// Runs when the box receives the focus. It tells the user to go through the button and moves the
// focus there, so the box does not keep the keyboard.
void TF_Cobranca::CB_NEWConcEnter()
{
    MD.execute(palavras({u"Usar", u"Botão", u"Outros", u"Conceitos"}), ui::mkInformation, PegaIdioma());
    SB_NEWConc->setFocus();
}

// Makes CB_NEWConc a display-only box without disabling it. Returning true swallows an event
// before the box sees it, while setChecked from code still works.
bool TF_Cobranca::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CB_NEWConc) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The focus event itself goes on to the box, hence false: only the message and the
            // move of the focus are added to it.
            ui::runGuarded([this] { CB_NEWConcEnter(); });
            return false;
        // The box follows the chooser only: neither a click nor a key sets it.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Tells the chooser its purpose and mode through its text fields, which must be filled before it
// is shown. The total is read from the dialog object after the modal run ends, while that object
// still exists.
void TF_Cobranca::EscolheConceitosNew()
{
    TF_CobrancaPreNEW f(this);
    f.Ed_Tipo->setText(u"cobranca"_s);
    f.Ed_Calculo->setText(RG_Opcoes->itemIndex() == 0 ? u"calculado"_s : u"original"_s);
    f.L_Tipo->setText(RG_Opcoes->itemText(RG_Opcoes->itemIndex()) + u" - "_s + Tr(u"Cobrança"_s));
    ui::showModal(f);
    MostraConceitosNew(f.TotalOutrosConceitos);
}

// Shows the outcome of the chooser in the caption. A total other than zero is shown as an amount
// in local currency. With a total of zero the rows marked OK are counted instead, so 3 such rows
// give "(3)" and the words for original currency. With no row marked either, the box is unticked.
void TF_Cobranca::MostraConceitosNew(double total)
{
    const QString nome = Tr(u"Outros"_s) + Tr(u"Conceitos"_s);
    if (total != 0) {
        SB_NEWConc->setText(nome + u"\r"_s + text::formatAmount(total) + u" "_s + session().constantes().EdLocSigla);
        CB_NEWConc->setChecked(true);
        // Called explicitly because CB_NEWConc has no connection to LimpaCalculo, and a box that
        // is already ticked would send no signal although the lines behind it changed.
        LimpaCalculo();
        return;
    }
    const int escolhidas =
        session()
            .connection()
            .scalar(u"SELECT COUNT(*) from "_s + TF_CobrancaPreNEW::LayoutNewConceito().engineName()
                    + u" where RanT_OK = 'OK'"_s)
            .toInt();
    if (escolhidas > 0) {
        SB_NEWConc->setText(nome + u"\r("_s + QString::number(escolhidas) + u") "_s + palavras({u"Moeda", u"Original"}));
        CB_NEWConc->setChecked(true);
        LimpaCalculo();
    } else {
        CB_NEWConc->setChecked(false);
    }
}

// ---------------------------------------------------------------- cancellation

QString TF_Cobranca::RecusaCancelamento()
{
    // Judges by the list on screen, to give the reason before the user is asked to confirm.
    // CancelaCobranca decides again against the database, so passing here is no promise that the
    // notice can go.
    db::Query& q = cobra();
    cobranca::EstadoAviso e;
    const int codigo = db::currentValue(q, u"Cob_Codigo"_s).toInt();
    e.existe = codigo > 0;
    e.notaFiscal = !db::currentText(q, u"NF_Numero"_s).isEmpty();
    e.cancelado = db::currentText(q, u"Cob_Status"_s) == QLatin1String("CANCELADO");
    // The receipt check runs only when no other reason has been found: Recusa would not report a
    // receipt for a missing, invoiced or cancelled notice, and the query would be wasted.
    if (e.existe && !e.notaFiscal && !e.cancelado) {
        // A fixed charge counts as received when this notice billed it, meaning its original value
        // here is not zero, and the process holds a receipt date for it. A charge received but not
        // billed on this notice does not block the cancellation.
        for (int n = 1; n <= Slots && !e.recebido; ++n)
            e.recebido = db::currentFloat(q, slot::coluna(u"Cob"_s, n, u"Orig"_s)) != 0
                && db::dateSet(campoSlot(n, "RecDt").toDate());
        // A line settled by a receipt keeps its notice: cancelling would
        // take from the receipt the notice and rate it was billed at.
        e.recebido = e.recebido
            || session()
                       .connection()
                       .scalar(u"SELECT COUNT(*) from S_AdicionalNew\nwhere Adn_CodCobra = :pp1\n"
                               u"and Adn_CodRecibo > 0"_s,
                               {{u"pp1"_s, codigo}})
                       .toInt()
                > 0;
    }
    return Recusa(e);
}

// Turns a notice's state into the text of the first reason that applies, or an empty text when it
// may be cancelled. It serves both the state read from the list and the one read from the
// database, so the two refusals are worded alike. A cancelled notice is reported as cancelled even
// when it has a receipt.
QString TF_Cobranca::Recusa(const cobranca::EstadoAviso& e) const
{
    if (!e.existe)
        return Tr(u"Não tem"_s) + u" "_s + Tr(u"Aviso"_s);
    if (e.notaFiscal)
        return Tr(u"Existe"_s) + u" "_s + SB_NotaFiscal->text();
    if (!e.cancelado && e.recebido)
        return Tr(u"Existe"_s) + u" "_s + SB_Recibo->text();
    if (e.cancelado)
        return Tr(u"Aviso"_s) + u" "_s + Tr(u"Cancelado"_s);
    return {};
}

// Checks, asks, then cancels. An empty text from CancelaCobranca means success, and any other is
// the refusal to show.
void TF_Cobranca::SB_DeleteClick()
{
    // The destructor refreshes the charge boxes on every way out, whether the cancellation was
    // refused, declined, done or ended by an exception. It goes through runGuarded because an
    // exception escaping a destructor would end the program.
    struct Depois {
        TF_Cobranca* tela;
        ~Depois() { ui::runGuarded([t = tela] { t->HabilitaTaxas(); }); }
    } depois{this};
    const QString recusa = RecusaCancelamento();
    if (!recusa.isEmpty()) {
        MD.execute(recusa, ui::mkInformation, PegaIdioma());
        return;
    }
    if (MD.execute(Tr(u"DESEJA REALMENTE CANCELAR ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo)
        != ui::mrOk)
        return;
    const QString refusada = CancelaCobranca(db::currentValue(cobra(), u"Cob_Codigo"_s).toInt());
    MD.execute(refusada.isEmpty() ? Tr(u"Aviso"_s) + u" "_s + Tr(u"Cancelado"_s) : refusada, ui::mkInformation,
               PegaIdioma());
}

// Returns an empty text when the notice was cancelled, or the reason it was not. Only a
// MarkRefused is turned into a text; any other exception leaves the method before the list is
// reopened.
QString TF_Cobranca::CancelaCobranca(int codigo)
{
    db::Connection& conn = session().connection();
    QString recusa;
    try {
        // The status, the advances and the lines change together or not at
        // all, and only while the notice may still go: the list shown may be
        // older than what another workstation did to it.
        db::Transaction unit(conn);
        cobranca::CancelaAviso(conn, codigo);
        unit.commit();
    } catch (const db::MarkRefused& e) {
        // Which refusal applies is read from what the database holds now.
        recusa = Recusa(cobranca::LeEstadoAviso(conn, codigo));
        // When the state read back gives no reason, the refusal's own message is used. Left empty,
        // the text would be taken by the caller as success.
        if (recusa.isEmpty())
            recusa = e.message();
    }
    // The list shows what the database holds, on the same notice.
    ReabreEmitidas(codigo);
    if (recusa.isEmpty())
        // The next choice of open-ended lines starts from the stored rows.
        ApagaNewConceito();
    return recusa;
}

// ---------------------------------------------------------------- other actions

void TF_Cobranca::SB_DelAdiantaClick()
{
    // Leaves the advances of the last calculation in AdiantamentosCalculo but sets the switch to
    // "0", so MontaEscolha does not pass them on. "Gerar" stays as it is, and another calculation
    // brings the advances back.
    pSaldoAdianta->clear();
    Ed_Adianta->setText(u"0"_s);
}

void TF_Cobranca::SB_RecibosVerClick()
{
    openScreen(u"TF_Recibo2Via"_s, {}, this);
}

// Gathers the output options for printing, PDF and e-mail from the screen as it stands. The due
// date is wanted when the first item, "Sim", is chosen, and taxasMarcadas turns true as soon as
// one charge is ticked.
AvisoEscolhido TF_Cobranca::Escolha()
{
    AvisoEscolhido aviso;
    aviso.owner = this;
    aviso.titulo = RG_Titulo->itemIndex();
    aviso.vencimento = RG_Vencto->itemIndex() == 0;
    for (int n = 1; n <= Slots; ++n)
        aviso.taxasMarcadas = aviso.taxasMarcadas || CB_Tx[n]->isChecked();
    return aviso;
}

void TF_Cobranca::SB_PrintClick()
{
    AvisoEscolhido aviso = Escolha();
    ImprimeAviso(aviso);
    // The title printed stays chosen: a total's sign may have corrected it.
    RG_Titulo->setItemIndex(aviso.titulo);
}

// ---------------------------------------------------------------- receipt, Nota Fiscal, bank slip

namespace {

// EdExterior is text, not a flag: only the exact "True" counts as abroad. ConfereEmissao compares
// with "False" instead, so any other text is neither.
bool noExterior()
{
    return session().constantes().EdExterior == QLatin1String("True");
}

// The shared dataset in which a new receipt is put together. SB_ReciboClick opens it and inserts
// the row, and the methods that fill it write to that row, so they may run only after the insert.
db::Query& reciboNovo()
{
    return session().serv().qyRecibo;
}

// The notice's open-ended lines, with what the receipt needs of them.
std::vector<recibo::LinhaAberta> linhasDoAviso()
{
    return recibo::LinhasDaCobranca(session().connection(), db::currentValue(cobra(), u"Cob_Codigo"_s).toInt());
}

} // namespace

// The common gate before a receipt, a Nota Fiscal or a slip. The reasons are tried in order and
// the first one found is shown: no notice selected, a cancelled one, an original-currency one at
// home, then a total of zero or less. The last is a question rather than a refusal.
bool TF_Cobranca::ConfereEmissao()
{
    db::Query& q = cobra();
    const QString status = db::currentText(q, u"Cob_Status"_s);
    const double total = recibo::r2(db::currentFloat(q, u"Cob_ValorTotal"_s));
    QString erro;
    if (db::currentValue(q, u"Cob_Codigo"_s).toInt() <= 0)
        erro = cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado");
    else if (status == QLatin1String("CANCELADO"))
        erro = Tr(u"Aviso"_s) + u" "_s + Tr(u"Cancelado"_s);
    // An original-currency notice at home gives no documents.
    else if (status == QLatin1String("Original") && session().constantes().EdExterior == QLatin1String("False"))
        erro = Tr(u"Aviso"_s) + u" "_s + Tr(u"Valor Original"_s);
    else if (total <= 0) {
        erro = Tr(u"Confirma ?"_s) + u"  "_s + Tr(u"Aviso"_s) + u" "_s
            + (total < 0 ? Tr(u"Valor Negativo"_s) : Tr(u"Valor"_s) + u" "_s + Tr(u"Zero"_s));
        // Confirming empties the text, which lets the check pass. Declining keeps it, and the same
        // words are then shown as the error.
        if (MD.execute(erro, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) == ui::mrOk)
            erro.clear();
    }
    if (erro.isEmpty())
        return true;
    MD.execute(erro, ui::mkError, PegaIdioma());
    return false;
}

// Refuses a receipt when something on the notice has already been received, naming the first such
// item. The fixed charges are searched first, counting only those with an amount on this notice.
// The open-ended lines are read only when no fixed charge was found.
bool TF_Cobranca::ConfereRecebidos()
{
    QString recebido;
    for (int n = 1; n <= Slots && recebido.isEmpty(); ++n)
        if (db::currentFloat(cobra(), slot::coluna(u"Cob"_s, n, u"Reais"_s)) != 0
            && db::dateSet(campoSlot(n, "RecDt").toDate()))
            recebido = campoSlot(n, "Nome").toString();
    if (recebido.isEmpty())
        for (const recibo::LinhaAberta& l : linhasDoAviso())
            if (l.pgReal != 0 && l.pgData.isValid()) {
                recebido = l.nome;
                break;
            }
    if (recebido.isEmpty())
        return true;
    MD.execute(recebido + u" - "_s + Tr(u"Tem"_s) + u" "_s + Tr(u"Recibo"_s), ui::mkInformation, PegaIdioma());
    return false;
}

// Builds an unsaved receipt from the current notice and opens the receipt screen on it. The order
// matters: the checks come before the dataset is touched, and the insert before PreparaRecibo
// writes its fields.
void TF_Cobranca::SB_ReciboClick()
{
    // Receipts are issued at home only.
    if (noExterior()) {
        MD.execute(Tr(u"Opção"_s) + u" "_s + Tr(u"inválida"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    // This box has only an OK button and its answer is not used: it announces that money goes back
    // to the client. The chance to stop comes next, in ConfereEmissao, which asks about a total
    // below zero.
    if (recibo::r2(db::currentFloat(cobra(), u"Cob_ValorTotal"_s)) < 0)
        MD.execute(Tr(u"Devolução"_s) + u" "_s + Tr(u"Numerário"_s) + u":  "_s + Tr(u"Confirma ?"_s),
                   ui::mkConfirmation, PegaIdioma(), ui::Buttons::Ok);
    if (!ConfereEmissao() || !ConfereRecebidos())
        return;

    // The receipt screen numbers and saves the row; left unsaved, nothing
    // stays behind.
    db::Query& rc = reciboNovo();
    // Declared before the query is opened, so the dataset is closed on every exit, an exception
    // included. The receipt screen must be finished with the row by the time this method returns.
    const db::CloseOnExit fecha(rc);
    rc.close();
    // The condition is there to obtain the columns for the insert and not any existing receipt;
    // elsewhere receipt codes count as present when above 0.
    rc.SQL = QStringList{u"SELECT * from S_Recibo"_s, u"where Rc_Codigo < 0"_s};
    rc.open();
    rc.insert();
    rc.fieldByName(u"Rc_TotalMD"_s)
        .setAsInteger(moeda::marcadas(session().connection()).local);
    PreparaRecibo();
    rc.fieldByName(u"Rc_ValorCheque"_s).setAsFloat(db::currentFloat(cobra(), u"Cob_ValorTotal"_s));
    const TF_Constantes& c = session().constantes();
    // Printing and saving to a file start disabled because the row has not been saved at this
    // point.
    openScreen(u"TF_ReciboView"_s,
               {{u"L_Loc"_s, c.EdLocSigla},
                {u"SB_Impressao.enabled"_s, u"False"_s},
                {u"SB_SaveAs.enabled"_s, u"False"_s},
                {u"Edit1"_s, text::formatDate(c.HojeServidor)}},
               this);
}

// Fills the inserted row with the payment defaults, the client, the process, the charges and the
// taxes. The client is looked up again by the process's client code; without such a row the
// receipt's client fields are left untouched.
void TF_Cobranca::PreparaRecibo()
{
    db::Query& rc = reciboNovo();
    // For one particular value of EdTemp the receipt starts out as a bank deposit, with the
    // matching text in the cheque field; otherwise that field starts empty.
    const bool deposito = session().constantes().EdTemp == QLatin1String("TruckXEBCARGO");
    rc.fieldByName(u"Rc_Documento"_s).setAsBoolean(false);
    rc.fieldByName(u"Rc_DepCC"_s).setAsBoolean(deposito);
    rc.fieldByName(u"Rc_Cheque"_s).setAsString(deposito ? u"DEP. C/C"_s : QString());
    db::Query cli(&session().connection());
    cli.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Fanta, Cl_Nome from Cliente"_s, u"where Cl_Codigo = :ppCli"_s};
    cli.paramByName(u"ppCli"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_ClienteCod"_s).toInt());
    cli.open();
    if (!cli.eof()) {
        rc.fieldByName(u"Rc_ClienteCod"_s).setAsInteger(cli.fieldByName(u"Cl_Codigo"_s).asInteger());
        rc.fieldByName(u"Rc_ClienteFanta"_s).setAsString(cli.fieldByName(u"Cl_Fanta"_s).asString());
        rc.fieldByName(u"Rc_ClienteRazao"_s).setAsString(cli.fieldByName(u"Cl_Nome"_s).asString());
    }
    cli.close();
    rc.fieldByName(u"Rc_CodServico"_s).setAsInteger(codigoServico());
    PegaDataServidor();
    rc.fieldByName(u"Rc_Banco"_s).setAsString(QString());
    rc.fieldByName(u"Rc_Pagamento"_s).setAsDate(session().constantes().HojeServidor);
    const double parcial = CopiaTaxasRecibo();
    CopiaImpostosRecibo();
    rc.fieldByName(u"Rc_VlParcial"_s).setAsFloat(parcial);
}

// Copies the notice's fixed charges to the receipt columns with the same numbers and returns the
// partial total. Charges of 100.00 and 50.00 with an open-ended line of 25.00 give 175.00. The
// open-ended lines only add to the sum; no column of the row is written for them.
double TF_Cobranca::CopiaTaxasRecibo()
{
    db::Query& rc = reciboNovo();
    double parcial = 0;
    slot::paraCada([&](int n) {
        const double reais = db::currentFloat(cobra(), slot::coluna(u"Cob"_s, n, u"Reais"_s));
        // The return leaves only the lambda, so the next charge still gets its turn. A charge that
        // is not on the notice or already has a receipt date is neither copied nor summed.
        if (reais == 0 || db::dateSet(campoSlot(n, "RecDt").toDate()))
            return;
        rc.fieldByName(slot::coluna(u"Rc"_s, n, u"Nome"_s)).setAsString(campoSlot(n, "Nome").toString());
        // Each pair names the receipt's column first and the notice's second, since the two tables
        // use different words for the same figure.
        for (auto [destino, origem] : {std::pair{u"Valor"_s, u"Orig"_s}, std::pair{u"Taxa"_s, u"Taxa"_s},
                                       std::pair{u"Real"_s, u"Reais"_s}})
            rc.fieldByName(slot::coluna(u"Rc"_s, n, destino))
                .setAsFloat(db::currentFloat(cobra(), slot::coluna(u"Cob"_s, n, origem)));
        rc.fieldByName(slot::coluna(u"Rc"_s, n, u"Moeda"_s))
            .setAsInteger(db::currentValue(cobra(), slot::coluna(u"Cob"_s, n, u"Md"_s)).toInt());
        parcial += reais;
    });
    // Only a line with neither a paid amount nor a valid payment date is added; either of them is
    // enough to leave it out.
    for (const recibo::LinhaAberta& l : linhasDoAviso())
        if (l.pgReal == 0 && !l.pgData.isValid())
            parcial += l.real();
    return parcial;
}

// Copies the tax groups from the notice and sums them. The two-letter codes are part of the column
// names on both sides: "SS" reads Cob_SSValor and writes Rc_SSValor. A group with no value leaves
// its receipt columns untouched. The name gets its rate appended, so a rate of 1.5 adds two blanks
// and "1.50 %", with the decimal mark the format uses.
void TF_Cobranca::CopiaImpostosRecibo()
{
    db::Query& rc = reciboNovo();
    db::Query& q = cobra();
    double imposto = 0;
    for (const char* g : {"SS", "CS", "IR", "PC", "OT"}) {
        const QString grupo = QLatin1String(g);
        const double valor = recibo::r2(db::currentFloat(q, u"Cob_"_s + grupo + u"Valor"_s));
        imposto += valor;
        if (valor == 0)
            continue;
        rc.fieldByName(u"Rc_"_s + grupo + u"Nome"_s)
            .setAsString(db::currentText(q, u"Cob_"_s + grupo + u"Nome"_s) + u"  "_s
                         + text::formatFloat(u"##0.00"_s, db::currentFloat(q, u"Cob_"_s + grupo + u"Aliquota"_s))
                         + u" %"_s);
        rc.fieldByName(u"Rc_"_s + grupo + u"Valor"_s).setAsFloat(valor);
    }
    // The advance is kept apart from the taxes and stored in its own field; the retention field is
    // then worked out from the two together.
    const double adianta = db::currentFloat(q, u"Cob_Adianta"_s);
    imposto = recibo::r2(imposto);
    rc.fieldByName(u"Rc_Adianta"_s).setAsFloat(adianta);
    rc.fieldByName(u"Rc_Imposto"_s).setAsFloat(imposto);
    rc.fieldByName(u"Rc_Retencao"_s).setAsFloat(recibo::Retencao(adianta, imposto));
}

// Shows the notice's Nota Fiscal when it has one and otherwise issues it. Both the local and the
// dollar currency must be found before either happens, and the first one missing ends the method
// with its message.
void TF_Cobranca::SB_NotaFiscalClick()
{
    db::Connection& conn = session().connection();
    QString falta = cobranca::PegaMoedaLocal(conn, &MoedaCobranca);
    if (falta.isEmpty())
        falta = cobranca::PegaMoedaDolar(conn, &MoedaCobranca);
    if (!falta.isEmpty()) {
        MD.execute(falta, ui::mkInformation, PegaIdioma());
        return;
    }
    // A notice that already has a Nota Fiscal skips ConfereEmissao and the confirmation, since
    // nothing new is issued for it.
    const int nf = db::currentValue(cobra(), u"NF_Codigo"_s).toInt();
    if (nf > 0) {
        MostraNFCobranca(this, nf);
        ReabreEmitidas();
        return;
    }
    if (!ConfereEmissao())
        return;
    const QString pergunta = palavras({u"Confirma", u"Emissão", u"Nota Fisca", u"Para"}) + u": "_s
        + db::currentText(cobra(), u"Cob_Numero"_s) + u" ?"_s;
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return;
    // At home only a notice with the status "Calculado" is issued. Abroad the status does not
    // matter here, so an original-currency notice can have its Nota Fiscal too.
    if (db::currentText(cobra(), u"Cob_Status"_s) == QLatin1String("Calculado") || noExterior())
        EmiteNFCobranca(this);
    // The symbol is read from the current notice's currency, so it has to be taken before the
    // reopen, which can leave another row current.
    SiglaTotal = SiglaMoedaTotal();
    ReabreEmitidas();
}

// Gives the symbol for the currency of the notice's total. The local symbol is the default, and it
// stays when the currency is not found or is marked as neither dollar nor euro.
QString TF_Cobranca::SiglaMoedaTotal()
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Dolar, Mo_Euro from A_Moeda"_s, u"where Mo_Codigo = :ppCod"_s};
    q.paramByName(u"ppCod"_s).setAsInteger(db::currentValue(cobra(), u"Cob_TotalMD"_s).toInt());
    q.open();
    QString sigla = session().constantes().EdLocSigla;
    if (!q.eof()) {
        // The euro wins when a currency carries both marks.
        if (q.fieldByName(u"Mo_Euro"_s).asBoolean())
            sigla = u"EUR"_s;
        else if (q.fieldByName(u"Mo_Dolar"_s).asBoolean())
            sigla = u"US$"_s;
    }
    q.close();
    return sigla;
}

// Closing and opening runs the query again, so the list shows changes made here or on another
// workstation. With a code above 0 that notice is looked up again; otherwise the row is whatever
// the reopened query starts on.
void TF_Cobranca::ReabreEmitidas(int manter)
{
    db::Query& q = cobra();
    q.close();
    q.open();
    if (manter > 0)
        q.locate(u"Cob_Codigo"_s, {manter});
}

void TF_Cobranca::SB_BoletoClick()
{
    // The same gate as for the other documents, with its question about a total of zero or less.
    // The slip then opens only for a status of "Calculado"; a notice abroad in original currency
    // passes the gate but opens nothing.
    if (!ConfereEmissao())
        return;
    if (db::currentText(cobra(), u"Cob_Status"_s) == QLatin1String("Calculado"))
        AbreBoleto(this);
}

// ---------------------------------------------------------------- calculation and storing

bool TF_Cobranca::MoedasPresentes()
{
    // Looks up the local and then the dollar currency and stops at the first one missing, showing
    // its text; an empty text means it was found. MoedaCobranca is cleared first so that no code
    // from an earlier action remains in it.
    db::Connection& conn = session().connection();
    MoedaCobranca = 0;
    for (auto pega : {&cobranca::PegaMoedaLocal, &cobranca::PegaMoedaDolar}) {
        const QString falta = pega(conn, &MoedaCobranca);
        if (!falta.isEmpty()) {
            MD.execute(falta, ui::mkInformation, PegaIdioma());
            return false;
        }
    }
    return true;
}

// The array has one element more than there are charges, so the index equals the charge number;
// element 0 always stays false.
std::array<bool, TF_Cobranca::Slots + 1> TF_Cobranca::TaxasMarcadas() const
{
    std::array<bool, Slots + 1> marcados{};
    for (int n = 1; n <= Slots; ++n)
        marcados[size_t(n)] = CB_Tx[n]->isChecked();
    return marcados;
}

// The check has three outcomes. An empty text passes, a statement is shown and refuses, and a
// question leaves the decision to the user. At least one ticked charge or the box of open-ended
// lines counts as a choice.
bool TF_Cobranca::SelecaoConfere()
{
    const auto marcados = TaxasMarcadas();
    const bool algo = CB_NEWConc->isChecked() || std::find(marcados.begin(), marcados.end(), true) != marcados.end();
    // The group is found by its object name because no member points to it. Renaming "GB_Taxas" in
    // the constructor would make this null, and the call to title() below would crash.
    auto* grupo = findChild<QGroupBox*>(u"GB_Taxas"_s);
    const cobranca::Aviso aviso = cobranca::ConfereSelecao(algo, DateEdit1->dateText(), grupo->title());
    if (aviso.texto.isEmpty())
        return true;
    if (!aviso.pergunta) {
        MD.execute(aviso.texto, ui::mkInformation, PegaIdioma());
        return false;
    }
    return MD.execute(aviso.texto, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) == ui::mrOk;
}

// Reads the open-ended lines the chooser marked OK for this process, ordered by their code. They
// live in a temporary table, not in the screen, so every call reads them afresh.
cobranca::Linhas TF_Cobranca::LinhasEscolhidas()
{
    cobranca::Linhas linhas;
    db::Connection& conn = session().connection();
    const db::TableLayout& tabela = TF_CobrancaPreNEW::LayoutNewConceito();
    // The lines chosen are lost with the connection to the server: the
    // notice is not written without them.
    if (!db::tempTableExists(conn, tabela, true))
        return linhas;
    db::Query q(&conn);
    q.SQL = QStringList{u"SELECT RanT_Codigo, RanT_Valor, RanT_Moeda, RanT_PgTaxa, RanT_ConceitoCod from "_s
                            + tabela.engineName(),
                        u"where RanT_CodHouse = :ppRes and RanT_OK = 'OK'"_s, u"order by RanT_Codigo"_s};
    q.paramByName(u"ppRes"_s).setAsInteger(codigoServico());
    q.open();
    // The fields are taken by position, in the order of the SELECT above: code, value, currency,
    // rate, class. A change to that column list must be made here as well.
    for (q.first(); !q.eof(); q.next())
        linhas.push_back({q.field(0).asInteger(), q.field(1).asFloat(), q.field(2).asInteger(), q.field(3).asFloat(),
                          q.field(4).asInteger()});
    q.close();
    return linhas;
}

// Calculates without storing. The rates dialog comes first, because it may change the rates the
// figures depend on; then follow the deductions, the gross total and the balance of advances.
// Deductions and advances are left in members for MontaEscolha, and the labels only display the
// totals.
void TF_Cobranca::SB_CalculaClick()
{
    if (!MoedasPresentes())
        return;
    // Off while the calculation runs; a completed one turns it on again at the end.
    SB_Calcula->setEnabled(false);
    if (!SelecaoConfere())
        return;
    {
        TF_AdicionalTaxas taxasDialogo(this);
        ui::showModal(taxasDialogo);
    }
    db::Connection& conn = session().connection();
    const auto marcados = TaxasMarcadas();
    // The rates as the dialog left them in the database.
    const cobranca::Slots valores =
        cobranca::LeSlots(conn, db::currentValue(taxas(), u"Adc_Codigo"_s).toInt(), marcados);
    const bool comLinhas = CB_NEWConc->isChecked();
    const cobranca::Linhas linhas = comLinhas ? LinhasEscolhidas() : cobranca::Linhas{};

    // The arrays must be emptied first: the branch for abroad fills only element 0 of the amounts,
    // and TribTaxa is only ever set to "True" below. Without this, values of the previous
    // calculation would remain in the notice.
    std::fill(std::begin(ValorRetencao), std::end(ValorRetencao), 0.0);
    std::fill(std::begin(BaseRetencao), std::end(BaseRetencao), 0.0);
    std::fill(std::begin(TribTaxa), std::end(TribTaxa), QString());
    if (session().constantes().EdExterior != u"True"_s) {
        const cobranca::Deducoes d = cobranca::CalculaDeducoes(this, marcados);
        // The groups are numbered from 1 in the result but from 0 in the members, so group 1 goes
        // to ValorRetencao[0]. MontaEscolha shifts them back.
        for (int g = 1; g <= 5; ++g) {
            ValorRetencao[g - 1] = d.grupos[size_t(g)].valor;
            BaseRetencao[g - 1] = d.grupos[size_t(g)].base;
        }
        for (int n = 1; n <= Slots; ++n)
            if (d.trib[size_t(n)])
                TribTaxa[n] = u"True"_s;
    } else {
        const auto aliquota = [&conn](int classe) { return cobranca::AliquotaClasse(conn, classe); };
        // Abroad a single tax takes the place of the five groups. It uses element 0, which is
        // group 1 when MontaEscolha reads it, and its rate is looked up by class through the
        // function passed in.
        const cobranca::Iva iva = cobranca::calculaIva(0, valores, comLinhas, linhas, aliquota);
        ValorRetencao[0] = iva.valor;
        BaseRetencao[0] = iva.base;
        AliquotaIVA = iva.aliquota;
        for (int n = 1; n <= Slots; ++n)
            if (iva.trib[size_t(n)])
                TribTaxa[n] = u"True"_s;
    }

    const cobranca::Bruto bruto = cobranca::somaBruto(valores, comLinhas, linhas);
    // A semTaxa above 0 is the number of a charge that lacks a rate; the caption of its box names
    // it in the message. The calculation ends before any total is shown.
    if (bruto.semTaxa > 0) {
        MD.execute(cobranca::textoSemTaxa(CB_Tx[bruto.semTaxa]->text()), ui::mkInformation, PegaIdioma());
        return;
    }
    pValorTotal->setText(text::formatAmount(bruto.valor) + u" "_s);
    const cobranca::Saldo saldo = cobranca::SaldoAdiantamento(conn, codigoServico());
    AdiantamentosCalculo = saldo.adiantamentos;
    pSaldoAdianta->setText(text::formatAmount(saldo.total) + u" "_s);
    // Without advances the text is "0", which MontaEscolha reads as nothing to deduct. Otherwise
    // the plain number is written, so 1250.50 becomes "1250.5". Advances that add up to exactly
    // zero give "0" as well and are not passed on.
    Ed_Adianta->setText(saldo.adiantamentos.empty() ? u"0"_s : QString::number(saldo.total, 'g', 15));
    SB_Calcula->setEnabled(true);
    // A gross total of zero cannot be stored as a calculated notice.
    SB_GeraCobranca->setEnabled(bruto.valor != 0);
}

// Collects everything montaNota needs. The charges and the open-ended lines are read again from
// the database, while the deductions, their flags and the advances come from the members the last
// calculation filled.
cobranca::Escolha TF_Cobranca::MontaEscolha()
{
    db::Connection& conn = session().connection();
    db::Query& serv = session().serv().qyServ;
    const TF_Constantes& k = session().constantes();
    cobranca::Escolha e;
    e.codServico = codigoServico();
    e.referencia = db::currentText(serv, u"Sv_Referencia"_s);
    e.filialCod = db::currentValue(serv, u"Sv_FilialCod"_s).toInt();
    e.filialNome = db::currentText(serv, u"Sv_FilialNome"_s);
    e.cidadeCliente = cobranca::CidadeCliente(conn, db::currentValue(serv, u"Sv_ClienteCod"_s).toInt());
    // Mode 0 is the calculated one; any other state of the radio group counts as original
    // currency.
    e.modo = RG_Opcoes->itemIndex() == 0 ? 0 : 1;
    e.exterior = k.EdExterior == u"True"_s;
    // The returned text is not looked at here, because SB_GeraCobrancaClick has already passed
    // MoedasPresentes, which makes the same lookup.
    cobranca::PegaMoedaLocal(conn, &e.moedaLocal);
    e.taxas = cobranca::LeSlots(conn, db::currentValue(taxas(), u"Adc_Codigo"_s).toInt(), TaxasMarcadas());
    e.comLinhas = CB_NEWConc->isChecked();
    if (e.comLinhas)
        e.linhas = LinhasEscolhidas();
    e.vencimento = DateEdit1->dateText();
    // Moves the deductions back to numbering from 1: element 0 of the members becomes group 1,
    // base first and amount second.
    for (int g = 1; g <= 5; ++g)
        e.deducoes[size_t(g)] = {BaseRetencao[g - 1], ValorRetencao[g - 1]};
    for (int n = 1; n <= Slots; ++n)
        e.tribDeducao[size_t(n)] = TribTaxa[n] == QLatin1String("True");
    // The function is called after this method has returned. That works because conn refers to the
    // session's connection and not to a local object.
    e.aliquotaClasse = [&conn](int classe) { return cobranca::AliquotaClasse(conn, classe); };
    // Left out, or no calculation since the choice changed: nothing deducted.
    if (Ed_Adianta->text() != QLatin1String("0"))
        e.adiantamentos = AdiantamentosCalculo;
    e.usuario = k.ENome;
    return e;
}

// Checks the choice, asks for confirmation, stores the notice and refreshes the screen. Every
// refusal before the storing leaves the choice as the user made it.
void TF_Cobranca::SB_GeraCobrancaClick()
{
    if (!MoedasPresentes() || !SelecaoConfere())
        return;
    db::Connection& conn = session().connection();
    const bool original = RG_Opcoes->itemIndex() != 0;
    // Abroad, a notice in original currency has its currencies checked before it is stored. The
    // codes of the ticked charges and of the chosen lines are passed as separate lists. Each
    // refusal is shown in turn, and a single one is enough to stop.
    if (original && session().constantes().EdExterior == u"True"_s) {
        QList<int> moedasSlots;
        const auto marcados = TaxasMarcadas();
        for (int n = 1; n <= Slots; ++n)
            if (marcados[size_t(n)])
                moedasSlots << campoSlot(n, "Md").toInt();
        QList<int> moedasLinhas;
        if (CB_NEWConc->isChecked())
            for (const cobranca::Linha& l : LinhasEscolhidas())
                moedasLinhas << l.moeda;
        const QStringList recusas = cobranca::ConfereMoedaOriginal(conn, moedasSlots, moedasLinhas);
        for (const QString& r : recusas)
            MD.execute(r, ui::mkInformation, PegaIdioma());
        if (!recusas.isEmpty())
            return;
    }
    const QString pergunta = Tr(u"Gravar"_s) + u" "_s + Tr(u"Aviso"_s) + u": "_s
        + RG_Opcoes->itemText(RG_Opcoes->itemIndex()) + u"?"_s;
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return;

    // montaNota works out the notice from the collected choice and GravaCobranca stores it. A
    // refusal comes back as ok being false with a message, and the refresh below is then carried
    // out all the same.
    const cobranca::Gravacao g = cobranca::GravaCobranca(conn, cobranca::montaNota(MontaEscolha()));
    if (!g.ok)
        MD.execute(g.mensagem, ui::mkInformation, PegaIdioma());
    else if (CB_NEWConc->isChecked()) {
        // The lines are billed now: the next choice starts from the stored rows.
        ContaConceitosCobranca();
        ApagaNewConceito();
        CB_NEWConc->setChecked(false);
    }
    // Stored or refused, the list and the boxes show the database as it is.
    HabilitaTaxas();
    // Reopened so that a newly stored notice appears in the list. HabilitaTaxas has by then
    // disabled and unticked the charges it finds billed.
    cobra().close();
    cobra().open();
    LimpaCalculo();
    // Has to come after LimpaCalculo, which turns this button on in original-currency mode. It
    // then stays off until the choice or the mode changes, so a second click cannot store the same
    // notice again.
    SB_GeraCobranca->setEnabled(false);
}
