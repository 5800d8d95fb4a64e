/*
 * Builds the search form for charge classes and turns its choices into one SELECT on TxOutClasse.
 * The column and port handlers only prepare the widgets; confirming checks the text, assembles the
 * statement from fixed lines, binds the values and shows the class list on the result. The rows
 * live in the session's qyOutClas, which this form shares with the list: each search closes and
 * refills it, and the destructor closes it, so nothing may rely on those rows once the form is
 * gone.
 */
#include "registrations/U_TxOutroClassePre.h"

#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TxOutroClasseProcura.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The search columns: the condition line of each ("ALL" has no text).
const char* const kCondicoes[] = {"where To_Nome LIKE :ppPar", "where To_CtaContabil LIKE :ppPar",
                                  "where To_Referencia LIKE :ppPar", "where To_Codigo > 0"};
// The orders: the order line and the list's locate word.
const char* const kOrdens[][2] = {
    {"Order By To_Nome", "nome"}, {"Order By To_CtaContabil", "num"}, {"Order By To_Referencia", "ref"}};
// Index of "ALL" both among the items of RG_Pesquisa and in kCondicoes, so the two must keep the
// same order. Its condition holds for every positive code and gives the statement a "where", which
// lets the later filters all begin with "and".
const int kTodos = 3;

} // namespace

// The click handler of RG_Pesquisa is connected after the starting choice is set, so it does not
// run during construction. The title "ALL" and the read-only text are therefore set by hand to
// agree with that choice.
TF_TxOutroClassePre::TF_TxOutroClassePre(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_TxOutroClassePre"_s);
    setWindowTitle(u"Classificação Conceitos"_s);

    RG_Pesquisa = new ui::RadioGroup(u"RG_Pesquisa"_s, u"Pesquisar Por:"_s,
                                     {u"Conceito"_s, u"Conta Contabil"_s, u"Referência"_s, u"ALL"_s}, 2, this);
    RG_Pesquisa->setItemIndex(kTodos);
    GB_Digite = ui::named(new QGroupBox(u"ALL"_s, this), "GB_Digite");
    EdNome = ui::named(new QLineEdit(GB_Digite), "EdNome");
    ui::forceUpperCase(EdNome);
    EdNome->setReadOnly(true);
    auto* digite = new QHBoxLayout(GB_Digite);
    digite->addWidget(EdNome);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar:"_s,
                                    {u"Conceito"_s, u"Conta Contabil"_s, u"Referência"_s}, 1, this);
    RG_Ordenar->setItemIndex(0);
    RG_MBLHBL = new ui::RadioGroup(u"RG_MBLHBL"_s, u"MBL/HBL"_s, {u"Master"_s, u"House"_s, u"ALL"_s}, 1, this);
    RG_MBLHBL->setItemIndex(2);
    RG_EXPIMP = new ui::RadioGroup(u"RG_EXPIMP"_s, u"EXP/IMP"_s, {u"Export"_s, u"Import"_s, u"ALL"_s}, 1, this);
    RG_EXPIMP->setItemIndex(2);

    auto* modal = ui::named(new QGroupBox(u"MODAL"_s, this), "GB_Modal");
    CB_Modal = ui::named(new QComboBox(modal), "CB_Modal");
    CB_Modal->addItems({u"MARITIMO"_s, u"AEREO"_s, u"TRUCK"_s, u"ALL"_s});
    auto* modalBox = new QHBoxLayout(modal);
    modalBox->addWidget(CB_Modal);

    auto* porto = ui::named(new QGroupBox(u"PORTO"_s, this), "GB_PortoPesquisa");
    EdPorto = ui::named(new QLineEdit(porto), "EdPorto");
    EdPorto->setReadOnly(true);
    SB_Porto = ui::textButton(porto, "SB_Porto", u"..."_s, u"Porto"_s);
    SB_Apaga = ui::textButton(porto, "SB_Apaga", u"X"_s, u"Limpar"_s);
    // EdPorto and EdCod hold one port between them: the visible name decides whether the filter
    // applies, the hidden code is the value bound. They have to be filled and emptied together.
    EdCod = ui::named(new QLineEdit(porto), "EdCod");
    EdCod->setVisible(false);
    auto* portoBox = new QHBoxLayout(porto);
    portoBox->addWidget(EdPorto, 1);
    portoBox->addWidget(new QLabel(u"Opcional"_s, porto));
    portoBox->addWidget(SB_Porto);
    portoBox->addWidget(SB_Apaga);

    EdParInicio = ui::named(new QLineEdit(this), "EdParInicio");
    EdParInicio->setVisible(false);
    SB_OK = ui::textButton(this, "SB_OK", u"Confirmar"_s, u"Confirmar"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* grade = new QGridLayout;
    grade->addWidget(RG_Pesquisa, 0, 0);
    grade->addWidget(RG_Ordenar, 0, 1);
    grade->addWidget(GB_Digite, 1, 0, 1, 2);
    grade->addWidget(RG_MBLHBL, 2, 0);
    grade->addWidget(RG_EXPIMP, 2, 1);
    grade->addWidget(modal, 3, 0);
    grade->addWidget(porto, 3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grade);
    box->addLayout(botoes);

    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(SB_Porto, &QToolButton::clicked, this, ui::guard([this] { SB_PortoClick(); }));
    connect(SB_Apaga, &QToolButton::clicked, this, ui::guard([this] { SB_ApagaClick(); }));
    connect(EdNome, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

TF_TxOutroClassePre::~TF_TxOutroClassePre()
{
    // The hits stay open until the next search or the end of the search.
    ui::runGuarded([] { session().cad1().qyOutClas.close(); });
}

void TF_TxOutroClassePre::FormShow()
{
    // A combo box selects its first item when it is filled, here MARITIMO, so without this line an
    // untouched search would be limited to that mode.
    CB_Modal->setCurrentIndex(CB_Modal->findText(u"ALL"_s));
    setFocus();
}

// Keeps the title, the text and its read-only state in step with the chosen column. The text is
// emptied on each click, so what was typed for one column does not carry over to another.
void TF_TxOutroClassePre::RG_PesquisaClick()
{
    const int i = RG_Pesquisa->itemIndex();
    GB_Digite->setTitle(RG_Pesquisa->itemText(i));
    EdNome->clear();
    EdNome->setReadOnly(i == kTodos);
    EdNome->setFocus();
}

void TF_TxOutroClassePre::SB_PortoClick()
{
    QString codigo, nome;
    // A lookup that ends without a choice leaves the earlier port in place; only SB_ApagaClick
    // removes it.
    if (!EscolhePorto(this, codigo, nome))
        return;
    EdCod->setText(codigo);
    EdPorto->setText(nome);
}

void TF_TxOutroClassePre::SB_ApagaClick()
{
    EdCod->clear();
    EdPorto->clear();
}

// Without this check an empty text would become the pattern "%", which matches each class that has
// a value in the column.
bool TF_TxOutroClassePre::ConfereTextoPesquisa()
{
    const int i = RG_Pesquisa->itemIndex();
    if (i == kTodos || !EdNome->text().isEmpty())
        return true;
    MD.execute(Tr(u"Necessário"_s) + u" "_s + RG_Pesquisa->itemText(i) + u"."_s, ui::mkError, PegaIdioma());
    EdNome->setFocus();
    return false;
}

// With "Conceito", the text FRE, "House" and the other filters at "ALL", the lines are the SELECT,
// "where To_Nome LIKE :ppPar", "and To_MblHbl = :ppMH" and the order; ppPar is bound to "FRE%" and
// ppMH to "House".
void TF_TxOutroClassePre::SB_OKClick()
{
    setFocus();
    if (!ConfereTextoPesquisa())
        return;
    TF_TxOutroClasseProcura lista(this);

    // Only the program's own lines go into the statement; every value is bound.
    db::Query& q = session().cad1().qyOutClas;
    q.close();
    q.SQL = QStringList{u"SELECT * from TxOutClasse"_s};
    // The clamp keeps the index inside kCondicoes: a group with nothing selected, index -1, counts
    // as column 0.
    const int coluna = qBound(0, RG_Pesquisa->itemIndex(), kTodos);
    q.SQL << QString::fromLatin1(kCondicoes[coluna]);
    QList<std::pair<QString, QVariant>> valores;
    if (coluna != kTodos)
        valores.append({u"ppPar"_s, QString(EdNome->text() + u"%"_s)});
    const int mh = RG_MBLHBL->itemIndex();
    // Index 2, "ALL", adds no line. For the others the item's text is itself the bound value, so
    // changing a caption changes what is compared with To_MblHbl.
    if (mh == 0 || mh == 1) {
        q.SQL << u"and To_MblHbl = :ppMH"_s;
        valores.append({u"ppMH"_s, RG_MBLHBL->itemText(mh)});
    }
    const int ei = RG_EXPIMP->itemIndex();
    if (ei == 0 || ei == 1) {
        q.SQL << u"and To_ExpImp = :ppEI"_s;
        valores.append({u"ppEI"_s, RG_EXPIMP->itemText(ei)});
    }
    if (CB_Modal->currentText() != QLatin1String("ALL")) {
        q.SQL << u"and To_Modal = :ppMD"_s;
        valores.append({u"ppMD"_s, CB_Modal->currentText()});
    }
    if (!EdPorto->text().isEmpty()) {
        // The subquery keeps a class to one row in the result, where a join with TxOutPorto could
        // repeat it.
        q.SQL << u" and To_Codigo IN"_s << u"(SELECT Top_CodTaxa from TxOutPorto"_s
              << u"       where Top_PortoCod = :ppPOR)"_s;
        valores.append({u"ppPOR"_s, EdCod->text().toInt()});
    }
    const int ordem = qBound(0, RG_Ordenar->itemIndex(), 2);
    q.SQL << QString::fromLatin1(kOrdens[ordem][0]);
    lista.EdOrder->setText(QString::fromLatin1(kOrdens[ordem][1]));
    // Each value was listed together with the line that names it, so every parameter looked up
    // here is in the statement. A new filter has to add both.
    for (const auto& [nome, valor] : valores)
        q.paramByName(nome).setValue(valor);
    q.open(); // inactive classes included; an empty result opens an empty list

    lista.GB_Porto->setTitle(Tr(u"Pesquisa:"_s));
    lista.L_Porto->setText(RG_Pesquisa->itemText(coluna));
    // With "menu" here, confirming in the list opens the edit form instead of closing the list.
    lista.EdTipo->setText(EdParInicio->text());
    ui::showModal(lista);
}

void TF_TxOutroClassePre::SB_FecharClick()
{
    close();
}
