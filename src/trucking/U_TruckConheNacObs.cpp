/*
 * Binds a small form to the current row of qyTrHoNac and takes it through Browse, Edit and back.
 * The editors are tied to the row by DS_TrHoNac, so the form holds no copy of the data: what is
 * typed goes into the same query the waybill editor shows. SB_AlterarClick starts the edit,
 * SB_ConfirmaClick posts it and SB_CancelaClick drops it; after each of the three the buttons and
 * the mode text are set again from the query's state. The query must already be open on the wanted
 * row, because nothing here opens or moves it.
 */
#include "trucking/U_TruckConheNacObs.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

db::Query& linhaObservada()
{
    return session().truck().qyTrHoNac;
}

} // namespace

TF_TruckConheNacObs::TF_TruckConheNacObs(QWidget* owner) : ui::Form(owner, "F_TruckConheNacObs", u"C.T.R.C."_s)
{
    db::DataSource* fonte = &session().truck().DS_TrHoNac;
    // Editor name and column share their tail: campo + 5 skips the five characters of "Tchn_", so
    // Tchn_Col_Data gives DBE_Col_Data. A column with another prefix length would get a wrong
    // object name. An empty formato leaves the editor's display format unset.
    auto edita = [fonte](QWidget* pai, const char* campo, const char* formato) {
        auto* e = named(new ui::DBEdit(pai), (QByteArray("DBE_") + (campo + 5)).constData());
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(campo));
        if (*formato)
            e->setDisplayFormat(QLatin1String(formato));
        return e;
    };

    auto* topo = new QHBoxLayout;
    SB_Alterar = ui::textButton(this, "SB_Alterar", u"Alterar"_s, u"Alterar"_s);
    SB_Confirma = ui::textButton(this, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    SB_Cancela = ui::textButton(this, "SB_Cancela", u"Cancelar"_s, u"Cancelar"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    for (QWidget* w : {SB_Alterar, SB_Confirma, SB_Cancela})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(SB_Fechar);

    auto* locais = new QGridLayout;
    L_Lo_Co = named(new QLabel(this), "L_Lo_Co");
    L_Dt_Co = named(new QLabel(this), "L_Dt_Co");
    L_Hr_Co = named(new QLabel(this), "L_Hr_Co");
    L_Lo_En = named(new QLabel(this), "L_Lo_En");
    L_Dt_En = named(new QLabel(this), "L_Dt_En");
    L_Hr_En = named(new QLabel(this), "L_Hr_En");
    const std::tuple<QLabel*, const char*, const char*> campos[] = {
        {L_Lo_Co, "Tchn_C_Coleta", ""},   {L_Dt_Co, "Tchn_Col_Data", "dd/MM/yyyy"}, {L_Hr_Co, "Tchn_Col_Hora", "HH:mm"},
        {L_Lo_En, "Tchn_C_Entrega", ""},  {L_Dt_En, "Tchn_Ent_Data", "dd/MM/yyyy"}, {L_Hr_En, "Tchn_Ent_Hora", "HH:mm"}};
    int linha = 0;
    // linha is raised only in the second call, so a label and its editor share a row: L_Lo_Co sits
    // in row 0, L_Hr_En in row 5.
    for (const auto& [rotulo, campo, formato] : campos) {
        locais->addWidget(rotulo, linha, 0);
        locais->addWidget(edita(this, campo, formato), linha++, 1);
    }
    GB_Obs = named(new QGroupBox(u"Observação"_s, this), "GB_Obs");
    auto* obs = new QVBoxLayout(GB_Obs);
    for (const char* campo : {"Tchn_CE_Obs1", "Tchn_CE_Obs2", "Tchn_CE_Obs3", "Tchn_CE_Obs4"})
        obs->addWidget(edita(GB_Obs, campo, ""));

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    for (int p = 0; p < 2; ++p) {
        StatusPanel[p] = new QLabel(StatusBar1);
        // p doubles as the stretch factor: panel 0 keeps its own width and panel 1, which shows
        // the mode, takes the rest.
        StatusBar1->addWidget(StatusPanel[p], p);
    }
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(locais);
    tudo->addWidget(GB_Obs);
    tudo->addWidget(StatusBar1);

    connect(SB_Alterar, &QAbstractButton::clicked, this, ui::guard([this] { SB_AlterarClick(); }));
    connect(SB_Confirma, &QAbstractButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QAbstractButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    connect(SB_Fechar, &QAbstractButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // Until a click is handled, only SB_Alterar and SB_Fechar can be pressed.
    Botoes(false);
    registerTexts();
}

void TF_TruckConheNacObs::FormShow()
{
    setWindowTitle(u"C.T.R.C. - "_s + ui::translate(u"Concluída"_s));
    const QString coleta = ui::translate(u"Coleta"_s).toUpper();
    const QString entrega = ui::translate(u"Entrega"_s).toUpper();
    const QString local = ui::translate(u"Local"_s) + u" "_s;
    const QString data = ui::translate(u"Data"_s) + u" "_s;
    const QString horario = ui::translate(u"Horário"_s) + u" "_s;
    L_Lo_Co->setText(local + coleta);
    L_Lo_En->setText(local + entrega);
    L_Dt_Co->setText(data + coleta);
    L_Dt_En->setText(data + entrega);
    L_Hr_Co->setText(horario + coleta);
    L_Hr_En->setText(horario + entrega);
    MostraModo();
}

void TF_TruckConheNacObs::Botoes(bool editando)
{
    SB_Alterar->setEnabled(!editando);
    SB_Confirma->setEnabled(editando);
    SB_Cancela->setEnabled(editando);
}

void TF_TruckConheNacObs::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoTrHoNac);
}

void TF_TruckConheNacObs::Atualiza()
{
    // A closed query counts as not editing, so SB_Alterar is then enabled; SB_AlterarClick itself
    // ignores the click when there is no open row.
    const db::Query& q = linhaObservada();
    Botoes(q.active() && q.state() == db::DsState::Edit);
    MostraModo();
}

namespace {

// The buttons and the mode follow the row whatever the outcome of a write.
struct Atualizando {
    TF_TruckConheNacObs& f;
    ~Atualizando() { f.Atualiza(); }
};

} // namespace

void TF_TruckConheNacObs::SB_AlterarClick()
{
    // Declared before the query is touched, so its destructor runs after edit() and also when
    // edit() throws.
    Atualizando depois{*this};
    db::Query& q = linhaObservada();
    // The edit starts only from Browse with a row present; a second click during an edit does
    // nothing.
    if (q.active() && !q.isEmpty() && q.state() == db::DsState::Browse)
        q.edit();
}

void TF_TruckConheNacObs::SB_ConfirmaClick()
{
    // The text being typed reaches the row first.
    setFocus();
    Atualizando depois{*this};
    db::Query& q = linhaObservada();
    if (q.active() && q.state() == db::DsState::Edit)
        q.post();
}

void TF_TruckConheNacObs::SB_CancelaClick()
{
    Atualizando depois{*this};
    db::Query& q = linhaObservada();
    if (q.active() && q.state() == db::DsState::Edit)
        q.cancel();
}

void TF_TruckConheNacObs::SB_FecharClick()
{
    close();
}

bool TF_TruckConheNacObs::FormCloseQuery()
{
    return registro::confirmaSaida(linhaObservada(), MD, false);
}
