/*
 * Shows the charge slots of the current charges row with five columns of ticks and turns each
 * column into a base and a deducted amount. cobranca::CalculaDeducoes builds the form, enables the
 * ticks of the slots it is given, runs the form modally and then reads the results. A changed tick
 * goes through Marcou to Calcula, which stores its result in the global arrays below and refreshes
 * the labels. "Calcular" works out all five deductions and is what opens "Confirmar". The globals
 * are shared by every opening, so a result has to be taken before the form is shown again.
 */
#include "billing/U_AdicionalDeducao.h"

#include "billing/U_Adicional.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The form writes these four and CalculaDeducoes reads them once the form has closed. Element 0 of
// each array stays unused, so that the index is the number of the deduction or slot itself.
QString RetornoDeducao;
std::array<double, deducao::Count + 1> ValorDeducao{};
std::array<double, deducao::Count + 1> BaseDeducao{};
std::array<std::array<QString, slot::Count + 1>, deducao::Count + 1> TaxasDeducao;

namespace {

QString valor(double v)
{
    return text::formatFloat(u"###,###,##0.00 "_s, v);
}

// Reads one column of slot n from the current charges row as a number. It serves values, rates and
// the currency code alike; the caller casts the code back to int.
double campoSlot(int n, const char* campo)
{
    return db::currentFloat(session().serv().qyAdicional, slot::coluna(u"Adc"_s, n, QLatin1String(campo)));
}

void negrito(QWidget* w, bool sim)
{
    QFont f = w->font();
    f.setBold(sim);
    w->setFont(f);
}

} // namespace

TF_AdicionalDeducao::TF_AdicionalDeducao(QWidget* owner) : ui::Form(owner, "F_AdicionalDeducao", u"Deduções"_s)
{
    auto* taxas = ui::named(new QGroupBox(u"TAXAS:"_s, this), "GB_Taxas");
    auto* grade = new QGridLayout(taxas);
    for (int k = 1; k <= deducao::Count; ++k)
        grade->addWidget(new QLabel(QString::number(k), taxas), 0, 3 + k);
    // The slot number is also the grid row, which leaves row 0 for the headings 1 to 5. Name,
    // value, currency and rate take columns 0 to 3 and tick k takes column 3 + k, so deduction 2
    // stands in column 5.
    slot::paraCada([&](int n) {
        Slot& s = Tx[n];
        s.DBText = EditSlotTaxa(taxas, n, "DBText", "Nome");
        s.VL = EditSlotTaxa(taxas, n, "VL", "VlrOri");
        s.VL->setDisplayFormat(u"###,###,##0.00"_s);
        s.pM = new QLabel(taxas);
        s.pM->setObjectName(u"pM"_s + QString::number(n));
        s.Tx = EditSlotTaxa(taxas, n, "Tx", "Taxa");
        s.Tx->setDisplayFormat(u"###,###,##0.000000"_s);
        int c = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{s.DBText, s.VL, s.pM, s.Tx}) {
            // The currency label fails this cast and is skipped. The three boxes are bound to the
            // charges row and must not change it from here.
            if (auto* e = qobject_cast<ui::DBEdit*>(w))
                e->setReadOnly(true);
            grade->addWidget(w, n, c++);
        }
        for (int k = 1; k <= deducao::Count; ++k) {
            s.CB[k] = new QCheckBox(taxas);
            s.CB[k]->setObjectName(u"CB%1_Tx%2"_s.arg(k).arg(n));
            // A tick stays closed until CalculaDeducoes enables it for a slot it was given.
            s.CB[k]->setEnabled(false);
            grade->addWidget(s.CB[k], n, 3 + k);
            // toggled also fires when code changes the tick, not just on a click, which is why
            // SB_CalcularClick needs suspensa_.
            connect(s.CB[k], &QCheckBox::toggled, this, ui::guard([this, k] { Marcou(k); }));
        }
    });

    const char* const bases[] = {"I.S.S.", "I.R.R.F.", "Base 3", "Base 4", "I.C.M.S."};
    auto* totais = new QGridLayout;
    for (int k = 1; k <= deducao::Count; ++k) {
        GB_Base[k] = new QGroupBox(QString::fromUtf8(bases[k - 1]), this);
        GB_Base[k]->setObjectName(u"GB_Base%1"_s.arg(k));
        pBase[k] = new QLabel(GB_Base[k]);
        pBase[k]->setObjectName(u"pBase_%1"_s.arg(k));
        (new QVBoxLayout(GB_Base[k]))->addWidget(pBase[k]);
        GB_Ded[k] = new QGroupBox(u"Dedução %1"_s.arg(k), this);
        GB_Ded[k]->setObjectName(u"GB_Ded%1"_s.arg(k));
        pDed[k] = new QLabel(GB_Ded[k]);
        pDed[k]->setObjectName(u"pDed_%1"_s.arg(k));
        (new QVBoxLayout(GB_Ded[k]))->addWidget(pDed[k]);
        // Base and amount of a deduction share a column, the base above. The grand total follows
        // to the right of the last amount.
        totais->addWidget(GB_Base[k], 0, k - 1);
        totais->addWidget(GB_Ded[k], 1, k - 1);
    }
    auto* total = ui::named(new QGroupBox(u"Total"_s, this), "GB_Total");
    pDed_Tot = ui::named(new QLabel(total), "pDed_Tot");
    (new QVBoxLayout(total))->addWidget(pDed_Tot);
    totais->addWidget(total, 1, deducao::Count);

    auto* legenda = ui::named(new QGroupBox(u"Deduções"_s, this), "GB_Legenda");
    legenda->setFocusPolicy(Qt::StrongFocus);
    auto* linhas = new QVBoxLayout(legenda);
    for (const char* l : {"1 = I.S.S. 3% / 5%", "2 = I.R.R.F. 1,5%", "3 = PIS/Cofins 4,65%", "4 = ", "5 = I.C.M.S."})
        linhas->addWidget(new QLabel(QString::fromUtf8(l), legenda));

    SB_Calcular = ui::textButton(this, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    SB_Confirmar = ui::textButton(this, "SB_Confirmar", u"Confirmar"_s, u"Confirmar"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    // Opened by SB_CalcularClick and closed again by Marcou, so unchecked amounts cannot be
    // confirmed.
    SB_Confirmar->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Calcular, SB_Confirmar, SB_Fechar})
        botoes->addWidget(w);
    botoes->addStretch();

    auto* box = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(taxas, 1);
    topo->addWidget(legenda);
    box->addLayout(topo, 1);
    box->addLayout(totais);
    box->addLayout(botoes);

    connect(SB_Calcular, &QToolButton::clicked, this, ui::guard([this] { SB_CalcularClick(); }));
    connect(SB_Confirmar, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_AdicionalDeducao::FormShow()
{
    // Until "Confirmar", any way out (Escape included) hands back nothing.
    RetornoDeducao = u"cancela valores"_s;
    // The arrays may still hold the amounts of an earlier opening.
    ZeraDeducoes();
    MostraMoedas();
}

// Clears the global results together with the labels that show them, so the two stay in step. The
// ticks are left as they are.
void TF_AdicionalDeducao::ZeraDeducoes()
{
    for (int k = 1; k <= deducao::Count; ++k) {
        ValorDeducao[size_t(k)] = 0;
        BaseDeducao[size_t(k)] = 0;
        TaxasDeducao[size_t(k)].fill(QString());
        pBase[k]->setText(valor(0));
        pDed[k]->setText(valor(0));
    }
    pDed_Tot->setText(valor(0));
}

void TF_AdicionalDeducao::MostraMoedas()
{
    slot::paraCada([this](int n) {
        Tx[n].pM->setText(SiglaMoeda(int(campoSlot(n, "Md"))));
    });
}

// A changed tick makes the last "Calcular" stale, so "Confirmar" closes until it is pressed again.
// Only column k is worked out anew.
void TF_AdicionalDeducao::Marcou(int k)
{
    SB_Confirmar->setEnabled(false);
    if (!suspensa_)
        Calcula(k);
}

void TF_AdicionalDeducao::Calcula(int k)
{
    deducao::Valores valores{};
    deducao::Marcas marcas{};
    slot::paraCada([&](int n) {
        valores[size_t(n)] = {campoSlot(n, "VlrOri"), campoSlot(n, "Taxa")};
        marcas[size_t(n)] = Tx[n].CB[k]->isChecked();
        // Stored in the form CalculaDeducoes compares with: "True" for a ticked slot, an empty
        // text otherwise.
        TaxasDeducao[size_t(k)][size_t(n)] = marcas[size_t(n)] ? u"True"_s : QString();
    });
    QString cidade;
    // Only deduction 1 is given the city of the process's client; for the other four the query is
    // spared and the city stays empty.
    if (k == 1)
        cidade = session()
                     .connection()
                     .scalar(u"SELECT Cl_Cidade from Cliente\nwhere Cl_Codigo = :pp1"_s,
                             {{u"pp1"_s, db::currentValue(session().serv().qyServ, u"Sv_ClienteCod"_s).toInt()}})
                     .toString();
    const deducao::Deducao d = deducao::calcula(k, marcas, valores, cidade);
    BaseDeducao[size_t(k)] = d.base;
    ValorDeducao[size_t(k)] = d.valor;
    // Has to follow the store into ValorDeducao, from which the total is summed.
    SomaDeducoes();
    pBase[k]->setText(valor(d.base));
    pDed[k]->setText(valor(d.valor));
    negrito(GB_Base[k], d.base != 0);
    negrito(GB_Ded[k], d.valor != 0);
}

// Sums the stored amounts, not the label texts: 15 for deduction 1 and 7.5 for deduction 2 give
// 22.5.
void TF_AdicionalDeducao::SomaDeducoes()
{
    double total = 0;
    for (int k = 1; k <= deducao::Count; ++k)
        total += ValorDeducao[size_t(k)];
    pDed_Tot->setText(valor(total));
}

void TF_AdicionalDeducao::SB_CalcularClick()
{
    // Every deduction is redone, also those whose ticks never changed, so that all five results
    // belong to the same state of the row.
    for (int k = 1; k <= deducao::Count; ++k)
        Calcula(k);
    // Judged as shown: an amount that shows 10,00 is not small.
    if (deducao::irPequeno(ValorDeducao[2])) {
        const QString pergunta = Tr(u"Valor"_s) + u" "_s + Tr(u"menor que"_s) + u" 10,00\r\r"_s + Tr(u"Confirma ?"_s) +
                                 u"\r"_s;
        // Any answer but Yes drops deduction 2: its ticks are cleared and it is worked out again
        // without them.
        if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes) {
            // Each cleared tick still fires toggled. Suspended, Marcou skips the calculation, and
            // one Calcula(2) afterwards replaces up to one per slot.
            suspensa_ = true;
            slot::paraCada([this](int n) { Tx[n].CB[2]->setChecked(false); });
            suspensa_ = false;
            Calcula(2);
        }
    }
    // Must stay last, because clearing ticks above runs Marcou, which closes this button.
    SB_Confirmar->setEnabled(true);
}

// The empty text is the sign of success CalculaDeducoes tests. The amounts stay in the arrays for
// it to copy.
void TF_AdicionalDeducao::SB_ConfirmarClick()
{
    RetornoDeducao.clear();
    accept();
}

void TF_AdicionalDeducao::SB_FecharClick()
{
    RetornoDeducao = u"cancela valores"_s;
    ZeraDeducoes();
    reject();
}

namespace cobranca {

// The result starts as zeros without marks and is returned like that unless the user confirmed.
Deducoes CalculaDeducoes(QWidget* owner, const std::array<bool, slot::Count + 1>& marcados)
{
    Deducoes d;
    TF_AdicionalDeducao f(owner);
    slot::paraCada([&](int n) {
        // The ticks of a slot that is not marked stay disabled and empty, so it takes part in no
        // deduction.
        if (!marcados[size_t(n)])
            return;
        TF_AdicionalDeducao::Slot& s = f.Tx[n];
        for (int k = 1; k <= deducao::Count; ++k)
            s.CB[k]->setEnabled(true);
        for (QWidget* w : {static_cast<QWidget*>(s.DBText), static_cast<QWidget*>(s.VL), static_cast<QWidget*>(s.Tx)}) {
            QFont fonte = w->font();
            fonte.setBold(true);
            w->setFont(fonte);
        }
    });
    ui::showModal(f);
    if (!RetornoDeducao.isEmpty())
        return d;
    for (int k = 1; k <= deducao::Count; ++k) {
        d.grupos[size_t(k)] = {BaseDeducao[size_t(k)], ValorDeducao[size_t(k)]};
        slot::paraCada([&](int n) {
            // One ticked deduction is enough: a slot ticked under 1 and 4 is marked once,
            // whichever amounts came out.
            if (TaxasDeducao[size_t(k)][size_t(n)] == u"True"_s)
                d.trib[size_t(n)] = true;
        });
    }
    return d;
}

} // namespace cobranca
