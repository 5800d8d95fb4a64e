/*
 * Lets the user pick one of a client's four bank accounts. FormShow reads the CliFinanceiro row of
 * CodClienteCCBco into read-only edits and turns off the boxes of empty accounts. CB_ContaClick
 * keeps at most one box ticked, and BB_ConfirmarClick answers "OK" only when one is. The answer is
 * the pair of RetornoCCBco and the ticked box, which the caller reads after the screen closes, so
 * nothing is written to the database here.
 */
#include "registrations/U_Cliente_CC_Bco.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

QLineEdit* somenteLeitura(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

QString N(const char* stem, int n)
{
    // Builds numbered names from a stem: "ClFi_Banco" with 2 gives "ClFi_Banco2".
    return QString::fromLatin1(stem) + QString::number(n);
}

} // namespace

TF_Cliente_CC_Bco::TF_Cliente_CC_Bco(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_Cliente_CC_Bco"_s);
    setWindowTitle(u"Comissão Cliente - Conta Corrente"_s);
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    L_Cliente = named(new QLabel(Panel1), "L_Cliente");
    L_Cliente->setStyleSheet(u"font-weight: bold;"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    BB_Confirmar = named(new QPushButton(u"Confirmar"_s, Panel1), "BB_Confirmar");
    BB_Confirmar->setToolTip(u"Grava Registro Atual"_s);
    BB_Confirmar->setAutoDefault(false);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    BB_Fechar->setAutoDefault(false);
    auto* painel = new QHBoxLayout(Panel1);
    painel->addWidget(L_Cliente, 1);
    painel->addWidget(SB_Calendario);
    painel->addWidget(SB_Calculadora);
    painel->addWidget(BB_Confirmar);
    painel->addWidget(BB_Fechar);

    auto* contas = new QGridLayout;
    const QString titulos[] = {u"Banco"_s, u"Agencia"_s, u"Conta Corrente"_s, u"Favorecido"_s, u"Tipo"_s};
    for (int c = 0; c < 5; ++c)
        contas->addWidget(new QLabel(titulos[c], this), 0, c + 1);
    // Row 0 holds the headings and column 0 the tick boxes, so account n sits on row n. Index 2,
    // for example, is account 3 with the edits Ed3Banco to Ed3PFPJ.
    for (int i = 0; i < kContas; ++i) {
        const int n = i + 1;
        const QString ed = u"Ed"_s + QString::number(n);
        CB_Conta[i] = new QCheckBox(u"Conta Nr "_s + QString::number(n), this);
        CB_Conta[i]->setObjectName(N("CB_Conta", n));
        EdBanco[i] = somenteLeitura(this, ed + u"Banco"_s);
        EdAgencia[i] = somenteLeitura(this, ed + u"Agencia"_s);
        EdConta[i] = somenteLeitura(this, ed + u"Conta"_s);
        EdBenef[i] = somenteLeitura(this, ed + u"Benef"_s);
        EdPFPJ[i] = somenteLeitura(this, ed + u"PFPJ"_s);
        contas->addWidget(CB_Conta[i], n, 0);
        int c = 1;
        // The edits are listed in the order of the headings above; changing one order alone would
        // put values under the wrong title.
        for (QLineEdit* e : {EdBanco[i], EdAgencia[i], EdConta[i], EdBenef[i], EdPFPJ[i]})
            contas->addWidget(e, n, c++);
        // The clicked signal comes from the user and not from setChecked, so unticking the other
        // boxes in the handler does not call it again. The index is captured by value because the
        // loop variable is gone when the click arrives.
        connect(CB_Conta[i], &QCheckBox::clicked, this, ui::guard([this, i] { CB_ContaClick(i); }));
    }
    EdObs1 = somenteLeitura(this, u"EdObs1"_s);
    EdObs2 = somenteLeitura(this, u"EdObs2"_s);
    EdUsuNome = somenteLeitura(this, u"EdUsuNome"_s);
    EdUsuData = somenteLeitura(this, u"EdUsuData"_s);
    EdUsuHora = somenteLeitura(this, u"EdUsuHora"_s);
    EdUsuNome->setToolTip(u"Detalhe usuário"_s);
    // A QLineEdit has no clicked signal, so the press on the user name is caught through
    // eventFilter.
    EdUsuNome->installEventFilter(this);
    auto* carimbo = new QHBoxLayout;
    carimbo->addWidget(EdUsuNome, 1);
    carimbo->addWidget(EdUsuData);
    carimbo->addWidget(EdUsuHora);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(contas);
    box->addWidget(EdObs1);
    box->addWidget(EdObs2);
    box->addLayout(carimbo);

    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(BB_Confirmar, &QPushButton::clicked, this, ui::guard([this] { BB_ConfirmarClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    registerTexts();
}

void TF_Cliente_CC_Bco::FormShow()
{
    {
        // Closes the query when this block ends, also when an exception leaves it. Everything that
        // reads the row, DesabilitaContasVazias included, therefore has to stay inside the block.
        db::CloseOnExit fecha(qyBusca);
        qyBusca.close();
        qyBusca.SQL = QStringList{u"SELECT * from CliFinanceiro"_s, u"where ClFi_CodCli = :pp1"_s};
        qyBusca.paramByName(u"pp1"_s).setAsInteger(CodClienteCCBco);
        qyBusca.open();
        // The edits are filled only from a row that carries a client code above 0.
        const bool temConta = !qyBusca.isEmpty() && qyBusca.fieldByName(u"ClFi_CodCli"_s).asInteger() > 0;
        auto campo = [this](const QString& c) { return qyBusca.fieldByName(c).asString(); };
        if (temConta) {
            for (int i = 0; i < kContas; ++i) {
                const int n = i + 1;
                EdBanco[i]->setText(campo(N("ClFi_Banco", n)));
                EdAgencia[i]->setText(campo(N("ClFi_Agencia", n)));
                EdConta[i]->setText(campo(N("ClFi_CC", n)));
                EdBenef[i]->setText(campo(N("ClFi_Bene", n)));
                EdPFPJ[i]->setText(campo(N("ClFi_PFPJ", n)));
            }
            EdObs1->setText(campo(u"ClFi_Obs1"_s));
            EdObs2->setText(campo(u"ClFi_Obs2"_s));
            EdUsuNome->setText(campo(u"ClFi_Usu"_s));
            const QDate data = qyBusca.fieldByName(u"ClFi_UsuData"_s).asDateTime().date();
            const QDateTime hora = qyBusca.fieldByName(u"ClFi_UsuHora"_s).asDateTime();
            // The stamp keeps day and time in two columns. Each is checked by itself, and an
            // invalid one shows as blank text.
            EdUsuData->setText(data.isValid() ? data.toString(u"dd/MM/yyyy"_s) : QString());
            EdUsuHora->setText(hora.isValid() ? hora.toString(u"HH:mm:ss"_s) : QString());
        }
        DesabilitaContasVazias();
    }
    for (int i = 0; i < kContas; ++i)
        CB_Conta[i]->setText(Tr(u"Conta"_s) + u" Nr "_s + QString::number(i + 1));
    setWindowTitle(Tr(u"Comissão Cliente"_s) + u" - "_s + Tr(u"Conta Corrente"_s));
    Panel1->setFocus();
}

void TF_Cliente_CC_Bco::DesabilitaContasVazias()
{
    // Only the person type filled is no account; without a financial row
    // every box is off.
    const bool temLinha = qyBusca.active() && !qyBusca.isEmpty();
    for (int i = 0; i < kContas; ++i) {
        const int n = i + 1;
        // Starts as empty and stays so only while all four columns are blank. An account with
        // nothing but ClFi_Bene3 filled still counts, so box 3 stays available.
        bool vazia = true;
        if (temLinha)
            for (const char* stem : {"ClFi_Banco", "ClFi_Agencia", "ClFi_CC", "ClFi_Bene"})
                vazia = vazia && qyBusca.fieldByName(N(stem, n)).asString().isEmpty();
        if (vazia) {
            // The tick is removed as well as the box disabled, because BB_ConfirmarClick looks at
            // the ticks alone.
            CB_Conta[i]->setChecked(false);
            CB_Conta[i]->setEnabled(false);
        }
    }
}

// Ticking box 3 while box 1 is ticked leaves only box 3. Unticking returns early, so having no box
// ticked is a possible state, and BB_ConfirmarClick has to check for it.
void TF_Cliente_CC_Bco::CB_ContaClick(int indice)
{
    if (!CB_Conta[indice]->isChecked())
        return;
    for (int i = 0; i < kContas; ++i)
        if (i != indice)
            CB_Conta[i]->setChecked(false);
}

void TF_Cliente_CC_Bco::BB_ConfirmarClick()
{
    bool marcada = false;
    for (QCheckBox* cb : CB_Conta)
        marcada = marcada || cb->isChecked();
    if (!marcada) {
        MD.execute(cadastro::TraduzPalavras({u"Necessário"_s, u"Conta"_s}) + u" Nr."_s, ui::mkInformation,
                   PegaIdioma());
        // Without a tick the screen stays open and RetornoCCBco is not touched.
        return;
    }
    RetornoCCBco = u"OK"_s;
    close();
}

void TF_Cliente_CC_Bco::BB_FecharClick()
{
    // An empty answer tells the caller that no account was chosen, even if an earlier round had
    // left "OK" in it.
    RetornoCCBco.clear();
    close();
}

void TF_Cliente_CC_Bco::EdUsuNomeClick()
{
    MostraUsuario(EdUsuNome->text());
}

bool TF_Cliente_CC_Bco::eventFilter(QObject* watched, QEvent* event)
{
    // The press is passed on to the base afterwards, so the edit still reacts to it as usual. The
    // call is guarded because Qt does not support exceptions that leave an event handler.
    if (watched == EdUsuNome && event->type() == QEvent::MouseButtonPress)
        ui::runGuarded([this] { EdUsuNomeClick(); });
    return ui::Form::eventFilter(watched, event);
}
