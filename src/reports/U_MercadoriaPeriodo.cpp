#include "reports/U_MercadoriaPeriodo.h"

#include "platform/ui/Screens.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

CelulaExcel CelMerc(Celula tipo, const QString& campo, int alinha = 0)
{
    return {tipo, campo, alinha, nullptr};
}

Descricao MontaDescricaoMercadorias()
{
    const Descricao& h = DescricaoHouses();
    Descricao d;
    d.titulo = u"Relatório - Mercadoria"_s;
    d.tituloLista = u"Mercadoria - Relatório"_s;
    d.contados = u"Item"_s;
    d.tipo = h.tipo;
    // The unary plus keeps the key test off the primary key, as in the houses
    // report: as a key range PostgreSQL walked a year's houses in key order
    // instead of by their date.
    const QStringList onde = {u"WHERE +Sv_Codigo > 0"_s, u"and Sv_TipoParam = :Tp"_s};
    // The master's join on a line of its own, as the houses report writes
    // it: a long period by origin then walks the masters' index (the
    // order's `juncao`) rather than sort the period's goods.
    d.base = QStringList{u"SELECT * from S_Servico"_s,
                         u"LEFT OUTER JOIN S_TruckMaster"_s, u"ON Sv_CodMaster = Mat_Codigo"_s,
                         u"LEFT OUTER JOIN S_Adicional   ON Sv_Codigo = Adc_CodServ"_s,
                         u"LEFT OUTER JOIN S_TruckItens  ON Sv_Codigo = Itt_CodHouse"_s}
             + onde;
    // PostgreSQL hashed whole tables of masters, charges and items against a
    // period's houses; reached laterally (OFFSET 0 keeps each sub-select from
    // being folded back into a plain join), every house looks its rows up by
    // their indexes. The columns, in the same order, and the rows are those
    // of the joins above.
    d.basePostgres = QStringList{u"SELECT * from S_Servico"_s,
                                 u"LEFT OUTER JOIN LATERAL (SELECT * from S_TruckMaster"_s,
                                 u"  where Mat_Codigo = Sv_CodMaster OFFSET 0) mat ON true"_s,
                                 u"LEFT OUTER JOIN LATERAL (SELECT * from S_Adicional"_s,
                                 u"  where Adc_CodServ = Sv_Codigo OFFSET 0) adc ON true"_s,
                                 u"LEFT OUTER JOIN LATERAL (SELECT * from S_TruckItens"_s,
                                 u"  where Itt_CodHouse = Sv_Codigo OFFSET 0) itt ON true"_s}
                     + onde;
    // The first nine date kinds of the houses report (those through another
    // table's date reach the houses by key, as there).
    d.datas.assign(h.datas.begin(), h.datas.begin() + 9);
    d.opcoes = OpcoesHouses({u"Período"_s, u"Origem"_s, u"Destino"_s, u"Terminal Origem"_s, u"Terminal Destino"_s,
                             u"Transportadora"_s, u"Cliente"_s, u"Ref. Cliente"_s, u"Vendedor"_s, u"Customer"_s});
    d.colunaFilial = h.colunaFilial;
    d.ordens = h.ordens;
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 80, true},
               {u"Mat_RefMaster"_s, u"Ref. Master"_s, 90, false},
               {u"Sv_Referencia"_s, u"Ref. House"_s, 90, false},
               {u"Sv_NrConhecimento"_s, u"Conhecimento"_s, 120, false},
               {u"Itt_Volume"_s, u"Volume"_s, 70, false},
               {u"Itt_PesoBruto"_s, u"Peso Bruto"_s, 90, false, u"###,###,##0.000"_s},
               {u"Mat_OriPortoNome"_s, u"Origem"_s, 150, false},
               {u"Sv_ClienteFanta"_s, u"Cliente"_s, 200, false}};
    d.consulta = h.consulta;
    d.fonte = h.fonte;

    const int centro = 3;
    const int esquerda = 2;
    d.excel = {
        {u"CB_IncHouse"_s, u"Inclusão"_s, {{}}, {{Celula::Texto, u"Sv_Data"_s, 0, DataCurtaHouse}}},
        {u"CB_RefMaster"_s, u"Ref. Master"_s, {{}}, {CelMerc(Celula::Texto, u"Mat_RefMaster"_s, centro)}},
        {u"CB_RefHouse"_s, u"Ref. House"_s, {{}}, {CelMerc(Celula::Texto, u"Sv_Referencia"_s)}},
        {u"CB_Conhe"_s, u"Conhecimento"_s, {{}}, {CelMerc(Celula::Texto, u"Sv_NrConhecimento"_s, esquerda)}},
        {u"CB_Origem"_s, u"Origem"_s, {{}}, {CelMerc(Celula::Simples, u"Mat_OriPortoNome"_s)}},
        {u"CB_TermOri"_s, u"Terminal Origem"_s, {{}}, {CelMerc(Celula::Simples, u"Mat_OriTermNome"_s)}},
        {u"CB_Destino"_s, u"Destino"_s, {{}}, {CelMerc(Celula::Simples, u"Det_PortoDesNome"_s)}},
        {u"CB_TermDes"_s, u"Terminal Destino"_s, {{}}, {CelMerc(Celula::Simples, u"Det_TermDesNome"_s)}},
        {u"CB_Cliente"_s, u"Cliente"_s, {{}, u"|Ref."_s},
         {CelMerc(Celula::Simples, u"Sv_ClienteFanta"_s), CelMerc(Celula::Simples, u"Sv_ClienteRef"_s)}},
        {u"CB_CTRC"_s, u"C.T.R.C."_s, {{}}, {CelMerc(Celula::InteiroTexto, u"Tchn_CTRC_Nr"_s)}},
        {u"CB_Volume"_s, u"Volume"_s, {{}}, {CelMerc(Celula::InteiroSempre, u"Itt_Volume"_s)}},
        {u"CB_PesoBruto"_s, u"Peso Bruto"_s, {{}}, {CelMerc(Celula::TresCasas, u"Itt_PesoBruto"_s)}},
        {u"CB_PesoLiquido"_s, u"Peso Liquido"_s, {{}}, {CelMerc(Celula::TresCasas, u"Itt_PesoLiquido"_s)}},
        {u"CB_Cubagem"_s, u"Cubagem"_s, {{}}, {CelMerc(Celula::TresCasas, u"Itt_Cubagem"_s)}},
        {u"CB_MarcasNr"_s, u"Marcas e Numeros"_s, {u"|Especie"_s, {}},
         {CelMerc(Celula::Texto, u"Itt_Especie"_s), CelMerc(Celula::Texto, u"Itt_MarcasNr"_s)}},
        {u"CB_Item"_s, u"Nr Item"_s, {{}}, {CelMerc(Celula::Texto, u"Itt_Item"_s)}},
        {u"CB_Fatura"_s, u"Nota Fiscal"_s, {{}}, {CelMerc(Celula::Texto, u"Itt_Fatura"_s)}},
        {u"CB_Placas"_s, u"Placas"_s, {u"|Placa 1"_s, u"|Placa 2"_s, u"|Placa 3"_s, u"|Placa 4"_s},
         {CelMerc(Celula::Texto, u"Sv_PlacaVei_1"_s), CelMerc(Celula::Texto, u"Sv_PlacaVei_2"_s),
          CelMerc(Celula::Texto, u"Sv_PlacaVei_3"_s), CelMerc(Celula::Texto, u"Sv_PlacaVei_4"_s)}},
        {u"CB_Motorista"_s, u"Motorista"_s, {{}}, {CelMerc(Celula::Texto, u"Sv_MotoNome"_s)}},
        {u"CB_Carrega"_s, u"Carregamento"_s, {{}, u"Hora"_s},
         {CelMerc(Celula::Data, u"Mat_CarregDt"_s), CelMerc(Celula::Hora, u"Mat_CarregHr"_s)}, false},
        {u"CB_PrevSaida"_s, u"Previsão de Saída"_s, {{}, u"Hora"_s},
         {CelMerc(Celula::Data, u"Mat_PrevSaidaDt"_s), CelMerc(Celula::Hora, u"Mat_PrevSaidaHr"_s)}, false},
        {u"CB_Saida"_s, u"Saída Efetiva"_s, {{}, u"Hora"_s},
         {CelMerc(Celula::Data, u"Mat_SaidaRealDt"_s), CelMerc(Celula::Hora, u"Mat_SaidaRealHr"_s)}, false},
    };
    // The master's destination row of the smallest key, so a master with
    // several destinations always shows the same one, and the waybill
    // number: read for each batch of the export's houses.
    d.chaveLinha = u"Sv_Codigo"_s;
    // A house lists one row per charges row and item.
    d.chavesDaLinha = u"Adc_Codigo, Itt_Codigo"_s;
    d.complementos = {
        {{u"SELECT Sv_Codigo, Det_PortoDesNome, Det_TermDesNome from S_Servico"_s,
          u"JOIN S_TruckDestino ON Det_CodMaster = Sv_CodMaster"_s, u"where Sv_Codigo IN (:lista)"_s,
          u"and Det_Codigo = (SELECT MIN(Det_Codigo) from S_TruckDestino where Det_CodMaster = Sv_CodMaster)"_s},
         u"Sv_Codigo"_s,
         {u"Det_PortoDesNome"_s, u"Det_TermDesNome"_s}},
        h.complementos.at(1),
    };
    return d;
}

} // namespace

const Descricao& DescricaoMercadorias()
{
    static const Descricao d = MontaDescricaoMercadorias();
    return d;
}

} // namespace relatorio

TF_MercadoriaPeriodoPre::TF_MercadoriaPeriodoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoMercadorias(), "F_MercadoriaPeriodoPre", owner)
{
}

void TF_MercadoriaPeriodoPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    setWindowTitle(Tr(u"Relatório"_s) + u" - "_s + Tr(u"Mercadoria"_s));
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_MercadoriaPeriodoPre::NovaLista()
{
    return std::make_unique<TF_MercadoriaPeriodo>(this);
}

TF_MercadoriaPeriodo::TF_MercadoriaPeriodo(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoMercadorias(), "F_MercadoriaPeriodo",
                                   u"TF_MercadoriaPeriodoExcel"_s, owner)
{
    SB_House = SB_Abrir;
}

void TF_MercadoriaPeriodo::FormShow()
{
    // The process editor opened from the list carries this caption too.
    setWindowTitle(Tr(u"Mercadoria"_s) + u" - "_s + Tr(u"Relatório"_s));
    TF_RelatorioLista::FormShow();
}

TF_MercadoriaPeriodoExcel::TF_MercadoriaPeriodoExcel(QWidget* owner)
    : relatorio::TF_RelatorioExcel(relatorio::DescricaoMercadorias(), "F_MercadoriaPeriodoExcel", owner)
{
    QCheckBox** const membros[] = {&CB_IncHouse,  &CB_RefMaster,   &CB_RefHouse, &CB_Conhe,    &CB_Origem,
                                   &CB_TermOri,   &CB_Destino,     &CB_TermDes,  &CB_Cliente,  &CB_CTRC,
                                   &CB_Volume,    &CB_PesoBruto,   &CB_PesoLiquido, &CB_Cubagem, &CB_MarcasNr,
                                   &CB_Item,      &CB_Fatura,      &CB_Placas,   &CB_Motorista, &CB_Carrega,
                                   &CB_PrevSaida, &CB_Saida};
    static_assert(std::size(membros) == 22);
    for (size_t i = 0; i < std::size(membros); ++i)
        *membros[i] = Caixas().at(i);
}

void TF_MercadoriaPeriodoExcel::FormShow()
{
    // The sheet's title counts item rows under the design word of the houses.
    Label1->setText(u"Houses"_s);
}

void registraTelasMercadoriaPeriodo()
{
    registerScreen<TF_MercadoriaPeriodoPre>("TF_MercadoriaPeriodoPre");
    registerScreen<TF_MercadoriaPeriodoExcel>("TF_MercadoriaPeriodoExcel");
}
