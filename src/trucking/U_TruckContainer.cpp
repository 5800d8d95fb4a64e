/*
 * Edits the containers of a master as a list with one editor per column, on top of the list screen
 * TF_ListaMaster. That base gets the query, data source and table names from the constructor; this
 * class adds the columns, the editors and ConfereCampos, the check of a row before it is saved.
 * kTipos feeds both the type picker and the size lookup. The free functions at the end serve the
 * master's editor: its button, the count in the caption and the opening of the list.
 */
#include "trucking/U_TruckContainer.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

struct TipoContainer {
    const char* tipo;
    int tamanho;
};

// One table serves the picker and the sizes, so no type is offered without its size. Ct_Tipo
// stores the text itself: after an entry is reworded, TamanhoContainer no longer finds the type of
// rows saved before and answers 0 for them.
const TipoContainer kTipos[] = {
    {"Dry Box 20", 20},     {"Dry Box 40", 40},    {"Dry High-Cube 40", 40}, {"Open Top 20", 20},
    {"Open Top 40", 40},    {"Flatrack 20", 20},   {"Flatrack 40", 40},      {"Iso Tank 20", 20},
    {"Dry Granel 20", 20},  {"Plataforma 20", 20}, {"Plataforma 40", 40},    {"Reefer 20", 20},
    {"Reefer 40", 40},      {"Open High-Cube 40", 40}, {"Nor 20", 20},       {"Nor 40", 40},
};

db::Query& containers()
{
    return session().truck().qyCntr;
}

const char kPeso[] = "###,##0.000";

} // namespace

QStringList TiposContainer()
{
    QStringList tipos;
    for (const TipoContainer& t : kTipos)
        tipos << QLatin1String(t.tipo);
    return tipos;
}

// "Reefer 40" gives 40, while "reefer 40" gives 0.
int TamanhoContainer(const QString& tipo)
{
    for (const TipoContainer& t : kTipos)
        if (tipo == QLatin1String(t.tipo))
            return t.tamanho;
    return 0;
}

TF_TruckContainer::TF_TruckContainer(QWidget* owner)
    : TF_ListaMaster(owner, "F_TruckContainer",
                     {&containers(), &session().truck().DS_Cntr, &session().truck().ModoCntr, u"Ct"_s,
                      u"Ct_CodMaster"_s, u"S_Container"_s, u"U_TruckContainer"_s})
{
    setWindowTitle(u"Container"_s);
    db::DataSource* fonte = &session().truck().DS_Cntr;
    DBGrid1->setColumns({Coluna("Ct_Numero", "Número", 110), Coluna("Ct_Tipo", "Tipo", 120),
                         Coluna("Ct_Tamanho", "Tamanho", 60), Coluna("Ct_Tara", "Tara", 80, kPeso),
                         Coluna("Ct_PesoBruto", "Peso Bruto", 90, kPeso)});

    // Pairs a class member with its object name, column, label and format, so that one loop builds
    // the editors. A null rotulo stands for L_TpVol, whose text FormShow puts together from two
    // translated words.
    struct Campo {
        ui::DBEdit* TF_TruckContainer::*membro;
        const char* nome;
        const char* campo;
        const char* rotulo;
        const char* formato;
    };
    const Campo campos[] = {
        {&TF_TruckContainer::DBE_Numero, "DBE_Numero", "Ct_Numero", "Número", ""},
        {&TF_TruckContainer::DBE_Tamanho, "DBE_Tamanho", "Ct_Tamanho", "Tamanho", ""},
        {&TF_TruckContainer::DBE_Lacre1, "DBE_Lacre1", "Ct_Lacre1", "# 1", ""},
        {&TF_TruckContainer::DBE_Lacre2, "DBE_Lacre2", "Ct_Lacre2", "# 2", ""},
        {&TF_TruckContainer::DBE_Lacre3, "DBE_Lacre3", "Ct_Lacre3", "# 3", ""},
        {&TF_TruckContainer::DBE_Tara, "DBE_Tara", "Ct_Tara", "Tara", kPeso},
        {&TF_TruckContainer::DBE_PesoBruto, "DBE_PesoBruto", "Ct_PesoBruto", "Peso Bruto", kPeso},
        {&TF_TruckContainer::DBE_Cubagem, "DBE_Cubagem", "Ct_Cubagem", "Cubagem", kPeso},
        {&TF_TruckContainer::DBE_Volume, "DBE_Volume", "Ct_Volume", "Volume", "###,##0"},
        {&TF_TruckContainer::DBE_TipoVolume, "DBE_TipoVolume", "Ct_TipoVolume", nullptr, ""},
    };
    DBCB_Tipo = named(new ui::DBComboBox(Conteudo), "DBCB_Tipo");
    DBCB_Tipo->setEntries(TiposContainer());
    DBCB_Tipo->setDataSource(fonte);
    DBCB_Tipo->setDataField(u"Ct_Tipo"_s);
    L_TpVol = named(new QLabel(u"Tipo Volume"_s, Conteudo), "L_TpVol");
    int linha = 0;
    for (const Campo& c : campos) {
        auto* e = named(new ui::DBEdit(Conteudo), c.nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(c.campo));
        if (*c.formato)
            e->setDisplayFormat(QLatin1String(c.formato));
        this->*c.membro = e;
        Campos->addWidget(c.rotulo ? new QLabel(QString::fromUtf8(c.rotulo), Conteudo) : L_TpVol, linha, 0);
        Campos->addWidget(e, linha++, 1);
        // The type picker is not a DBEdit and so not in the table. It is slipped in after the
        // number: number in row 0, type in row 1, size in row 2.
        if (e == DBE_Numero) {
            Campos->addWidget(new QLabel(u"Tipo"_s, Conteudo), linha, 0);
            Campos->addWidget(DBCB_Tipo, linha++, 1);
        }
    }
    Campos->setRowStretch(linha, 1);
    DBE_Numero->setCharCase(ui::DBEdit::Upper);
    DBE_Tamanho->setReadOnly(true);
    registerTexts();
}

void TF_TruckContainer::FormShow()
{
    L_TpVol->setText(Tr(u"Tipo"_s) + u" "_s + Tr(u"Volume"_s));
    TF_ListaMaster::FormShow();
}

// A blank number is accepted without a check, but a blank type is refused. Both refusals show a
// message before returning false.
bool TF_TruckContainer::ConfereCampos()
{
    db::Query& c = containers();
    if (!c.fieldByName(u"Ct_Numero"_s).asString().isEmpty()) {
        if (!ConfereNumero())
            return false;
        DefineTamanho();
    }
    if (c.fieldByName(u"Ct_Tipo"_s).asString().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Tipo"_s), ui::mkError, PegaIdioma());
        return false;
    }
    return true;
}

// Typed aaau-000000-7 is cleaned to AAAU0000007, eleven characters whose check digit fits, and
// stored as AAAU-000000-7. Text made only of punctuation counts as no number and passes. The field
// is rewritten only after the check, so a refused number stays as typed.
bool TF_TruckContainer::ConfereNumero()
{
    db::Field numero = containers().fieldByName(u"Ct_Numero"_s);
    const QString limpo = TiraPontuacao(numero.asString()).toUpper();
    if (limpo.isEmpty())
        return true;
    // A letter where a digit belongs fails the check like a wrong digit.
    if (limpo.size() == 11 && ConfereDigitoContainer(limpo)) {
        numero.setAsString(FormataContainer(limpo));
        return true;
    }
    MD.execute(Tr(u"Número"_s) + u" "_s + Tr(u"Container"_s) + u" "_s + Tr(u"INVÁLIDO"_s), ui::mkWarning,
               PegaIdioma());
    return false;
}

// The size field is written only in Edit or Insert; in another state it is left alone.
void TF_TruckContainer::DefineTamanho()
{
    db::Query& c = containers();
    if (c.state() == db::DsState::Edit || c.state() == db::DsState::Insert)
        c.fieldByName(u"Ct_Tamanho"_s).setAsInteger(TamanhoContainer(c.fieldByName(u"Ct_Tipo"_s).asString()));
}

bool AbreContainersMaster(QWidget& owner)
{
    return AbreListaMaster<TF_TruckContainer>(
        owner, containers(),
        {u"SELECT * from S_Container"_s, u"where Ct_CodMaster = :pp1"_s, u"ORDER BY Ct_Numero"_s}, u"Container"_s);
}

// Uses the same filter as the list in AbreContainersMaster, so the count and the list agree.
int ContaContainers()
{
    return ContaLinhas(u"SELECT Count(0) as Qte from S_Container\nwhere Ct_CodMaster = :pp1"_s,
                       TF_ListaMaster::CodigoMaster());
}

QToolButton* BotaoContainersMaster(QWidget& editor, QWidget* pai)
{
    return BotaoContador(editor, pai, "SB_Cntr", u"Container"_s, ContaContainers,
                         [](QWidget& e) { AbreContainersMaster(e); }, &session().truck().DS_Master);
}
