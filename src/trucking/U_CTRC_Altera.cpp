/*
 * Compares the stored road waybill with freshly calculated values and writes back what the user
 * accepts. The constructor builds the rows from one table; the caller then fills the edits and
 * hidden fields and calls the Marca methods, which enable the choices and raise Mostra. On
 * confirmation GravaAlteracoes reads those widget states back as the decision, so an enabled radio
 * group or a ticked box is data, not just looks. The waybill and charge queries belong to the
 * session and are shared with other screens, so the waybill row must already be in edit.
 */
#include "trucking/U_CTRC_Altera.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "trucking/CalculoConhecimento.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// One compared row: its number, caption, waybill column and display format. An empty format leaves
// the bound field's text as it is.
struct LinhaAltera {
    int n;
    const char* rotulo;
    const char* coluna;
    const char* formato;
};

// Keep the entries in order of n and without gaps. Coluna finds an entry by position while the
// constructor places widgets by n, so a swapped pair would show one column and save another.
const LinhaAltera kLinhas[TF_CTRC_Altera::Linhas] = {
    {3, "Natureza", "Tchn_C_Natureza", ""},
    {4, "Local Coleta", "Tchn_C_Coleta", ""},
    {5, "Local Entrega", "Tchn_C_Entrega", ""},
    {6, "Nota Fiscal", "Tchn_C_NF", ""},
    {7, "D.I.", "Tchn_C_DI", ""},
    {8, "Referência", "Tchn_C_REF", ""},
    {9, "Valor CIF", "Tchn_C_Valor", "###,###,##0.00"},
    {10, "Peso", "Tchn_C_Kls", "###,###,##0.000"},
    {11, "Volume", "Tchn_C_Volume", "###,###,##0"},
    {12, "Volume Espécie", "Tchn_C_Especie", ""},
    {13, "Marcas e Números", "Tchn_C_Marcas", ""},
    {14, "Motorista", "Tchn_C_Moto1", ""},
    {15, "Veículo", "Tchn_C_Veiculo1", ""},
    {16, "Observação", "Tchn_C_Obs1", ""},
};

db::Query& linhaAlterada()
{
    return session().truck().qyTrHoNac;
}

QPixmap marcaVermelha()
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::red);
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(1, 1, 10, 10);
    return p;
}

// These fields carry numbers between the fill and the save as text; they are hidden one by one and
// join no layout, so they never appear with the dialog.
QLineEdit* oculto(QWidget* pai, const char* nome)
{
    auto* e = named(new QLineEdit(pai), nome);
    e->setVisible(false);
    return e;
}

} // namespace

// Row 9 gives index 6, hence Tchn_C_Valor. There is no range check: n must lie between Primeira
// and Ultima.
QString TF_CTRC_Altera::Coluna(int n)
{
    return QLatin1String(kLinhas[n - Primeira].coluna);
}

TF_CTRC_Altera::TF_CTRC_Altera(QWidget* owner) : ui::Form(owner, "F_CTRC_Altera", u"Alteração de Campos"_s)
{
    db::DataSource* fonte = &session().truck().DS_TrHoNac;
    auto* grade = new QGridLayout;
    grade->addWidget(named(new QLabel(u"ATUAL"_s, this), "L_Atual"), 0, 1);
    grade->addWidget(named(new QLabel(u"NOVO (Calculado)"_s, this), "L_Novo"), 0, 2);
    ImRed = named(new QLabel(this), "ImRed");
    ImRed->setPixmap(marcaVermelha());
    // Never shown itself; it only holds the picture that MarcaDiferenca copies to a differing row.
    ImRed->setVisible(false);
    for (const LinhaAltera& l : kLinhas) {
        const size_t i = size_t(l.n - Primeira);
        const QByteArray n = QByteArray::number(l.n);
        Label[i] = named(new QLabel(QString::fromUtf8(l.rotulo), this), ("Label" + n).constData());
        Atual[i] = named(new ui::DBEdit(this), ("DBEdit" + n).constData());
        Atual[i]->setDataSource(fonte);
        Atual[i]->setDataField(QLatin1String(l.coluna));
        if (*l.formato)
            Atual[i]->setDisplayFormat(QLatin1String(l.formato));
        Atual[i]->setReadOnly(true);
        Edit[i] = named(new QLineEdit(this), ("Edit" + n).constData());
        Edit[i]->setReadOnly(true);
        Image[i] = named(new QLabel(this), ("Image" + n).constData());
        Image[i]->setFixedSize(14, 14);
        RG[i] = new ui::RadioGroup(u"RG_"_s + QString::fromLatin1(n), QString(), {u"Sim"_s, u"Não"_s}, 2, this);
        // Disabled means "no difference" to GravaAlteracoes, which skips such a row whatever its
        // selection.
        RG[i]->setEnabled(false);
        // A row's answer sits in its row: no frame or title room around it,
        // so the fourteen rows fit a laptop's screen.
        RG[i]->setFlat(true);
        RG[i]->setStyleSheet(u"QGroupBox { border: 0; margin-top: 0; padding-top: 0; }"_s);
        if (QLayout* l = RG[i]->layout())
            l->setContentsMargins(0, 0, 0, 0);
        // Grid row 0 holds the two headings, so row number 3 lands on grid row 1 and 16 on grid
        // row 14.
        const int linha = int(i) + 1;
        grade->addWidget(Label[i], linha, 0);
        grade->addWidget(Atual[i], linha, 1);
        grade->addWidget(Edit[i], linha, 2);
        grade->addWidget(Image[i], linha, 3);
        grade->addWidget(RG[i], linha, 4);
    }

    GB_AdValorem = named(new QGroupBox(u"Ad Valorem"_s, this), "GB_AdValorem");
    auto* ad = new QGridLayout(GB_AdValorem);
    Edit17 = named(new QLineEdit(GB_AdValorem), "Edit17");
    Edit18 = named(new QLineEdit(GB_AdValorem), "Edit18");
    Edit17->setReadOnly(true);
    Edit18->setReadOnly(true);
    CB_AdV = named(new QCheckBox(u"Incluir/Alterar nas Taxas da Cobrança"_s, GB_AdValorem), "CB_AdV");
    CB_AdV->setEnabled(false);
    ad->addWidget(named(new QLabel(u"Valor Calculado"_s, GB_AdValorem), "Label17"), 0, 0);
    ad->addWidget(Edit17, 0, 1);
    ad->addWidget(named(new QLabel(u"Valor Taxas"_s, GB_AdValorem), "Label18"), 1, 0);
    ad->addWidget(Edit18, 1, 1);
    ad->addWidget(CB_AdV, 2, 0, 1, 2);

    EdValor = oculto(this, "EdValor");
    EdPeso = oculto(this, "EdPeso");
    EdVol = oculto(this, "EdVol");
    EdADcalc = oculto(this, "EdADcalc");
    EdADtaxa = oculto(this, "EdADtaxa");
    EdADporc = oculto(this, "EdADporc");

    SB_Confirmar = ui::textButton(this, "SB_Confirmar", u"Confirmar"_s, u"Confirmar"_s);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, this), "BB_Fechar");
    // Without this, Enter in the dialog could press the button and discard the choices.
    BB_Fechar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Confirmar);
    botoes->addStretch();
    botoes->addWidget(BB_Fechar);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(grade);
    tudo->addWidget(GB_AdValorem);
    tudo->addLayout(botoes);

    connect(SB_Confirmar, &QAbstractButton::clicked, this, ui::guard([this] { SB_ConfirmarClick(); }));
    connect(BB_Fechar, &QAbstractButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    registerTexts();
}

// The comparison is of exact text, so both sides must be formatted alike: "10.00" against "10.0"
// counts as a difference. The new text is shown either way. Nothing here undoes a mark, so the
// dialog is meant to be filled once.
void TF_CTRC_Altera::MarcaDiferenca(int n, const QString& atual, const QString& novo)
{
    edit(n)->setText(novo);
    if (novo == atual)
        return;
    rg(n)->setEnabled(true);
    image(n)->setPixmap(ImRed->pixmap());
    QLabel* l = label(n);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setText(l->text().toUpper());
    Mostra = true;
}

// Call it after any MarcaDiferenca for the value row, which would otherwise overwrite the message
// and enable the choice again. With the group disabled, the save leaves the stored value alone.
void TF_CTRC_Altera::MarcaMoedasDiferentes()
{
    const QString vermelho = u"color: red; font-weight: bold;"_s;
    edit(Valor)->setText(ui::translate(u"MOEDAS DIFERENTES"_s));
    edit(Valor)->setStyleSheet(vermelho);
    label(Valor)->setStyleSheet(vermelho);
    image(Valor)->setVisible(false);
    rg(Valor)->setEnabled(false);
    Mostra = true;
}

// The tick alone makes GravaAlteracoes write the charge; without this call the box stays disabled
// and unticked.
void TF_CTRC_Altera::MarcaAdValorem()
{
    CB_AdV->setEnabled(true);
    CB_AdV->setChecked(true);
    QFont f = CB_AdV->font();
    f.setBold(true);
    CB_AdV->setFont(f);
    Mostra = true;
}

// The dialog is accepted only after the save returns; an exception skips accept.
void TF_CTRC_Altera::SB_ConfirmarClick()
{
    GravaAlteracoes();
    accept();
}

void TF_CTRC_Altera::BB_FecharClick()
{
    reject();
}

void TF_CTRC_Altera::GravaAlteracoes()
{
    db::Query& q = linhaAlterada();
    bool valorNovo = false;
    for (int n = Primeira; n <= Ultima; ++n) {
        // Index 0 is "Sim", the first option given to the group.
        if (!rg(n)->isEnabled() || rg(n)->itemIndex() != 0)
            continue;
        db::Field campo = q.fieldByName(Coluna(n));
        switch (n) {
        case Valor:
            campo.setAsFloat(EdValor->text().toDouble());
            valorNovo = true;
            break;
        case Peso: campo.setAsFloat(EdPeso->text().toDouble()); break;
        case Volume: campo.setAsInteger(EdVol->text().toInt()); break;
        default: campo.setAsString(edit(n)->text()); break;
        }
    }
    if (valorNovo) {
        // The ad valorem freight is a share of the value: it follows the value
        // taken here, and so does what goes into the charges.
        const double adValorem = conhecimento::adValorem(EdADporc->text().toDouble(), EdValor->text().toDouble());
        q.fieldByName(u"Tchn_C_FreteValor"_s).setAsFloat(adValorem);
        // Seventeen significant digits bring the same double back when GravaAdValorem parses the
        // text. This has to precede that call; if the value was not taken, EdADcalc keeps what the
        // fill put there.
        EdADcalc->setText(QString::number(adValorem, 'g', 17));
    }
    if (CB_AdV->isChecked())
        GravaAdValorem();
}

void TF_CTRC_Altera::GravaAdValorem()
{
    Session& s = session();
    // The local currency, the first by symbol should there be more than one.
    const int local = s.connection()
                          .scalar(u"SELECT Mo_Codigo from A_Moeda where Mo_Local = :pp1 Order by Mo_Sigla"_s,
                                  {{u"pp1"_s, true}})
                          .toInt();
    // This is the session's shared charge query: its SQL is replaced here and it is left closed,
    // so a caller that needs it must set it up and open it again. qyServ has to stand on the
    // house.
    db::Query& taxas = s.serv().qyAdicional;
    taxas.close();
    taxas.SQL = QStringList{u"SELECT * from S_Adicional"_s, u"where Adc_CodServ = :pp1"_s};
    taxas.paramByName(u"pp1"_s).setAsInteger(db::currentValue(s.serv().qyServ, u"Sv_Codigo"_s).toInt());
    taxas.open();
    // Closes the query on every way out: the early return, the normal end and an exception.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.close(); }
    } fecha{taxas};
    // A house with no charge row gets none created; the ad valorem is then simply not written.
    if (db::currentValue(taxas, u"Adc_Codigo"_s).toInt() <= 0)
        return;
    taxas.edit();
    taxas.fieldByName(u"Adc_Tx2VlrOri"_s).setAsFloat(EdADcalc->text().toDouble());
    taxas.fieldByName(u"Adc_Tx2Md"_s).setAsInteger(local);
    taxas.fieldByName(u"Adc_Tx2Pgto"_s).setAsString(u"PREPAID"_s);
    taxas.post();
}
