#include "quotations/U_CotaTruckDuplica.h"
#include "quotations/U_CotaTruckTaxa.h"

#include "company/U_EndFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

db::Query& cotacaoDuplica()
{
    return session().truck().qyCotaTru;
}

// The columns of `origem`'s current row written as they are into the same
// columns of `destino` (same table, so the same types; an empty value stays
// empty).
void copiaIguais(db::Query& destino, db::Query& origem, std::initializer_list<const char*> colunas)
{
    for (const char* c : colunas) {
        const QString coluna = QLatin1String(c);
        destino.fieldByName(coluna).setValue(origem.fieldByName(coluna).value());
    }
}

} // namespace

TF_CotaTruckDuplica::TF_CotaTruckDuplica(QWidget* owner)
    : ui::Form(owner, "F_CotaTruckDuplica", u"Duplicar"_s), qyBusca(&session().connection())
{
    qyBusca.setObjectName(u"qyBusca"_s);
    ScrollBox1 = named(new QFrame(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    GB_Duplicar = named(new QGroupBox(u"Duplicar"_s, ScrollBox1), "GB_Duplicar");
    CB_Principal = named(new QCheckBox(u"Principal"_s, GB_Duplicar), "CB_Principal");
    CB_Principal->setChecked(true);
    CB_Custos = named(new QCheckBox(u"Custos"_s, GB_Duplicar), "CB_Custos");
    CB_Taxas = named(new QCheckBox(u"Taxas"_s, GB_Duplicar), "CB_Taxas");
    CB_Mercadoria = named(new QCheckBox(u"Mercadoria"_s, GB_Duplicar), "CB_Mercadoria");
    auto* opcoes = new QVBoxLayout(GB_Duplicar);
    for (QCheckBox* c : {CB_Principal, CB_Custos, CB_Taxas, CB_Mercadoria})
        opcoes->addWidget(c);
    ProgressBar1 = named(new QProgressBar(ScrollBox1), "ProgressBar1");
    ProgressBar1->setRange(0, 4);
    ProgressBar1->setValue(0);
    SB_OK = ui::textButton(ScrollBox1, "SB_OK", u"Confirmar"_s, u"Confirmar"_s);
    SB_Cancelar = ui::textButton(ScrollBox1, "SB_Cancelar", u"Cancelar"_s, u"Cancelar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_OK);
    botoes->addStretch();
    botoes->addWidget(SB_Cancelar);
    auto* corpo = new QVBoxLayout(ScrollBox1);
    corpo->addWidget(GB_Duplicar);
    corpo->addWidget(ProgressBar1);
    corpo->addLayout(botoes);
    (new QVBoxLayout(this))->addWidget(ScrollBox1);

    // The quotation row is always copied: the box never stays unticked.
    connect(CB_Principal, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado)
            CB_Principal->setChecked(true);
    });
    CB_Principal->installEventFilter(this);
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Cancelar, &QToolButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    registerTexts();
}

bool TF_CotaTruckDuplica::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CB_Principal && event->type() == QEvent::FocusIn)
        ui::runGuarded([this] { CB_PrincipalEnter(); });
    return ui::Form::eventFilter(watched, event);
}

void TF_CotaTruckDuplica::FormShow()
{
    ScrollBox1->setFocus();
}

void TF_CotaTruckDuplica::CB_PrincipalEnter()
{
    // The focus leaves first, so it does not come back to the box when the
    // message closes.
    ScrollBox1->setFocus();
    CB_Principal->setChecked(true);
    MD.execute(Tr(u"Obrigatório"_s), ui::mkInformation, PegaIdioma());
}

void TF_CotaTruckDuplica::SB_CancelarClick()
{
    close();
}

void TF_CotaTruckDuplica::Avanca()
{
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

void TF_CotaTruckDuplica::SB_OKClick()
{
    PegaDataServidor();
    QString resultado;
    CodigoOrigemDuplica = db::currentValue(cotacaoDuplica(), u"Cot_Codigo"_s).toInt();
    CodigoNovaDuplica = 0;
    int marcados = 0;
    for (QCheckBox* c : {CB_Principal, CB_Custos, CB_Taxas, CB_Mercadoria})
        marcados += c->isChecked() ? 1 : 0;
    ProgressBar1->setRange(0, marcados);
    ProgressBar1->setValue(0);
    const std::pair<QCheckBox*, void (TF_CotaTruckDuplica::*)()> passos[] = {
        {CB_Principal, &TF_CotaTruckDuplica::DuplicaCotacaoPrincipal},
        {CB_Custos, &TF_CotaTruckDuplica::DuplicaCustosCotacao},
        {CB_Taxas, &TF_CotaTruckDuplica::DuplicaTaxasCotacao},
        {CB_Mercadoria, &TF_CotaTruckDuplica::DuplicaMercadoriasCotacao},
    };
    // One unit: the number, the quotation and every row under it exist
    // afterwards, or none of them and the counter as it was.
    try {
        db::Transaction unit(session().connection());
        for (const auto& [caixa, passo] : passos) {
            if (!caixa->isChecked())
                continue;
            Avanca();
            (this->*passo)();
            resultado = u"OK"_s;
        }
        unit.commit();
    } catch (...) {
        // The data module has told the failure; the dialog stays open.
        DesfazConsultas();
        ProgressBar1->setValue(0);
        throw;
    }
    ProgressBar1->setValue(0);
    if (resultado != u"OK"_s)
        return;
    MD.execute(Tr(u"Processo gerado com sucesso"_s) + u"."_s + u"\r\r"_s + Tr(u"Nova Cotação"_s) + u": "_s
                   + db::currentText(cotacaoDuplica(), u"Cot_Numero"_s),
               ui::mkInformation, PegaIdioma());
    close();
}

void TF_CotaTruckDuplica::DesfazConsultas()
{
    TDM_Truck& t = session().truck();
    for (db::Query* q : {&t.qyCTCusto, &t.qyCTTaxa, &t.qyCTItem, &qyBusca}) {
        DescartaPendente(*q);
        q->close();
    }
    // The rolled-back copy is gone from the editor's query; it shows the
    // source quotation again.
    db::Query& c = cotacaoDuplica();
    DescartaPendente(c);
    if (c.active() && db::currentValue(c, u"Cot_Codigo"_s).toInt() != CodigoOrigemDuplica)
        c.locate(u"Cot_Codigo"_s, {CodigoOrigemDuplica}, {false, false});
}

void TF_CotaTruckDuplica::LeOrigem(const QString& tabela, const QString& ligacao, const QString& ordem)
{
    AbreLinhasCotacao(qyBusca, tabela, ligacao, CodigoOrigemDuplica, ordem);
}

void TF_CotaTruckDuplica::DuplicaCotacaoPrincipal()
{
    LeOrigem(u"S_CotaTruck"_s, u"Cot_Codigo"_s);
    const db::CloseOnExit fecha(qyBusca);
    db::Query& q = cotacaoDuplica();
    q.insert();
    CopiaCamposCotacao();
    q.post();
    CodigoNovaDuplica = q.fieldByName(u"Cot_Codigo"_s).asInteger();
}

void TF_CotaTruckDuplica::CopiaCamposCotacao()
{
    db::Query& q = cotacaoDuplica();
    const TF_Constantes& k = session().constantes();
    // The year's number, drawn inside the copy's unit.
    TF_EndFuncoes numeros(this);
    q.fieldByName(u"Cot_Numero"_s).setAsString(numeros.PegaNumeroCotacao());
    q.fieldByName(u"Cot_Status"_s).setAsString(u"Cota"_s);
    q.fieldByName(u"Cot_IncluData"_s).setAsDate(k.HojeServidor);
    q.fieldByName(u"Cot_IncluHora"_s).setAsDateTime(k.AgoraServidor);
    // The installation's percentage, not the source's.
    q.fieldByName(u"Cot_AdValoremPorc"_s).setAsFloat(k.EdLocPais == u"Bolivia"_s ? 0.0 : 0.15);
    CarimbaRegistro(q, u"Cot"_s);
    // Follow-ups, Incoterm and transfer stay empty, as a new row has them.
    copiaIguais(q, qyBusca,
                {"Cot_Validade",    "Cot_PedidoNome",  "Cot_PedidoObs1",  "Cot_PedidoObs2",  "Cot_OriNome",
                 "Cot_OriCod",      "Cot_DesNome",     "Cot_DesCod",      "Cot_TermOriNome", "Cot_TermOriCod",
                 "Cot_TermDesNome", "Cot_TermDesCod",  "Cot_VendNome",    "Cot_VendCod",     "Cot_CustNome",
                 "Cot_CustCod",     "Cot_ClienteNome", "Cot_ClienteCod",  "Cot_ClienteRef",  "Cot_ClienteCont",
                 "Cot_TranspNome",  "Cot_TranspCod",   "Cot_TranspRef",   "Cot_TranspCont",  "Cot_Carga",
                 "Cot_TipoExpImp",  "Cot_IntegraModal", "Cot_Obs_EXT",    "Cot_Obs_INT"});
}

void TF_CotaTruckDuplica::DuplicaSlots(db::Query& destino, const QString& tabela, const QString& prefixo,
                                       void (TF_CotaTruckDuplica::*copia)())
{
    LeOrigem(tabela, prefixo + u"_CodCotacao"_s);
    const db::CloseOnExit fechaOrigem(qyBusca);
    // Link 0 is no quotation's: the query opens empty, ready for the insert.
    AbreLinhasCotacao(destino, tabela, prefixo + u"_CodCotacao"_s, 0);
    const db::CloseOnExit fechaDestino(destino);
    destino.insert();
    (this->*copia)();
    destino.post();
}

void TF_CotaTruckDuplica::CopiaSlots(db::Query& destino, const QString& prefixo,
                                     std::initializer_list<const char*> campos)
{
    destino.fieldByName(prefixo + u"_CodCotacao"_s).setAsInteger(CodigoNovaDuplica);
    CarimbaRegistro(destino, prefixo);
    // A source without its row gives the copy an empty one, linked and stamped.
    if (qyBusca.isEmpty())
        return;
    for (int n = 1; n <= 14; ++n) {
        for (const char* campo : campos) {
            const QString coluna = prefixo + u"_Tx"_s + QString::number(n) + QLatin1String(campo);
            destino.fieldByName(coluna).setValue(qyBusca.fieldByName(coluna).value());
        }
    }
}

void TF_CotaTruckDuplica::DuplicaCustosCotacao()
{
    DuplicaSlots(session().truck().qyCTCusto, u"S_CotaTruckCusto"_s, u"Ctc"_s,
                 &TF_CotaTruckDuplica::CopiaSlotsCustosCotacao);
}

void TF_CotaTruckDuplica::CopiaSlotsCustosCotacao()
{
    CopiaSlots(session().truck().qyCTCusto, u"Ctc"_s,
               {"Nome", "Classe", "Valor", "Moeda", "Pgto", "ForCod", "ForNome"});
}

void TF_CotaTruckDuplica::DuplicaTaxasCotacao()
{
    DuplicaSlots(session().truck().qyCTTaxa, u"S_CotaTruckTaxa"_s, u"Ctt"_s,
                 &TF_CotaTruckDuplica::CopiaSlotsTaxasCotacao);
}

void TF_CotaTruckDuplica::CopiaSlotsTaxasCotacao()
{
    db::Query& taxa = session().truck().qyCTTaxa;
    CopiaSlots(taxa, u"Ctt"_s, {"Nome", "Classe", "Valor", "Moeda", "Pgto"});
    // The copy has the installation's percentage, not the source's: the ad
    // valorem amount is computed anew from the same goods at that
    // percentage, so the printed percentage and amount agree. Without a
    // percentage there is no amount; an amount the goods cannot give (mixed
    // currencies, no CIF value) was typed, and stays.
    if (taxa.fieldByName(u"Ctt_Tx2Valor"_s).asFloat() == 0)
        return;
    const advalorem::Resultado r = cotacao::AdValoremDaCotacao(
        CodigoOrigemDuplica, cotacaoDuplica().fieldByName(u"Cot_AdValoremPorc"_s).asFloat());
    if (r.falha == advalorem::Falha::Nenhuma) {
        taxa.fieldByName(u"Ctt_Tx2Valor"_s).setAsFloat(r.valor);
        taxa.fieldByName(u"Ctt_Tx2Moeda"_s).setAsInteger(r.moeda);
    } else if (r.falha == advalorem::Falha::SemPorcentagem) {
        taxa.fieldByName(u"Ctt_Tx2Valor"_s).setAsFloat(0);
    }
}

void TF_CotaTruckDuplica::DuplicaMercadoriasCotacao()
{
    // The lines in their number order, so the copy lists them alike on
    // every engine.
    LeOrigem(u"S_CotaTruckItem"_s, u"Cti_CodCotacao"_s, QLatin1String(kOrdemItensCotacao));
    const db::CloseOnExit fechaOrigem(qyBusca);
    db::Query& i = session().truck().qyCTItem;
    AbreLinhasCotacao(i, u"S_CotaTruckItem"_s, u"Cti_CodCotacao"_s, 0);
    const db::CloseOnExit fechaDestino(i);
    for (qyBusca.first(); !qyBusca.eof(); qyBusca.next()) {
        i.insert();
        CopiaMercadoriaCotacao();
        i.post();
    }
}

void TF_CotaTruckDuplica::CopiaMercadoriaCotacao()
{
    db::Query& i = session().truck().qyCTItem;
    i.fieldByName(u"Cti_CodCotacao"_s).setAsInteger(CodigoNovaDuplica);
    CarimbaRegistro(i, u"Cti"_s);
    copiaIguais(i, qyBusca,
                {"Cti_Item",     "Cti_Volume",   "Cti_PesoBruto", "Cti_PesoLiqui", "Cti_Cubagem",
                 "Cti_Especie",  "Cti_MarcasNr", "Cti_Fatura",    "Cti_ValorFOB",  "Cti_MoedaFOB",
                 "Cti_ValorCIF", "Cti_MoedaCIF", "Cti_IMO",       "Cti_ONU",       "Cti_NrDI",
                 "Cti_DataDI",   "Cti_EmbalCod", "Cti_EmbalNome", "Cti_Descricao"});
}
