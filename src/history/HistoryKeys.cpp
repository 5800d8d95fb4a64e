/*
 * Defines, for each history key, which session dataset holds the edited row and which of its
 * fields are listed, with what label and value type. The five familia functions at the end are the
 * way in: each builds its table once, procura() finds a key in it, and the key's lista() runs the
 * stored function that makes the field list. Lists are made anew at every call, because labels
 * pass through Tr() and the session's constants, and some also quote the current row. The datasets
 * must therefore stand on the row in question before such a list is asked for.
 */
#include "HistoryKeys.h"

#include "company/U_EndNomes.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace history {

namespace {

// One table line as typed in the source: a label in the notation that rotulo() reads, a field name
// (or just its tail, for camposSlots) and the value type. Lines that give no type are Texto, so a
// number or amount needs its type spelled out.
struct Linha {
    const char* rotulo;
    const char* campo;
    Tipo tipo = Tipo::Texto;
};

// Resolves the labels at the moment of the call and keeps the order of the lines. For example
// {"{Lacre} #1", "Ct_Lacre1"} becomes the translation of "Lacre" followed by " #1", with type
// Texto.
std::vector<Campo> lista(std::initializer_list<Linha> linhas)
{
    std::vector<Campo> out;
    out.reserve(linhas.size());
    for (const Linha& l : linhas)
        out.push_back({rotulo(QString::fromUtf8(l.rotulo)), QString::fromUtf8(l.campo), l.tipo});
    return out;
}

// Appends b behind a. The two must be different vectors, since inserting a vector's own range into
// itself is undefined.
void junta(std::vector<Campo>& a, const std::vector<Campo>& b) { a.insert(a.end(), b.begin(), b.end()); }

// ---- registrations ----

std::vector<Campo> camposClasse()
{
    // Labels typed without braces, such as "MBL / HBL", are copied as they stand and are not
    // translated.
    auto c = lista({{"{MODAL}", "To_Modal"},
                    {"{Conceito}", "To_Nome"},
                    {"{Referência}", "To_Referencia"},
                    {"{Conta Contabil}", "To_CtaContabil"},
                    {"{Inativo}", "To_Inativo", Tipo::SimNao},
                    {"MBL / HBL", "To_MblHbl"},
                    {"EXP / IMP", "To_ExpImp"},
                    {"{Resultado}", "To_Resultado", Tipo::SimNao},
                    {"{Comissão Vendedor}", "To_Vendedor", Tipo::SimNao}});
    // The installation's own tax names label the five tax columns.
    const QStringList impostos = NomesImpostosClasse();
    // Columns count from 1 and the names from 0, so i = 0 pairs the first name with To_Imp1 and i
    // = 4 the fifth with To_Imp5. value() gives an empty string past the end, so a shorter list of
    // names yields empty labels instead of a failure.
    for (int i = 0; i < 5; ++i)
        c.push_back({impostos.value(i), u"To_Imp%1"_s.arg(i + 1), Tipo::Decimal2});
    return c;
}

std::vector<Campo> camposVeiculo()
{
    // Several labels repeat across the column groups: "{Obs}" stands for Vei_Obs, Vei_Prop_Obs and
    // Vei_Seg_Obs, and "{Cidade}" for Vei_CidadeNome and Vei_Prop_CidNome. A label alone does not
    // identify the field here, so code that needs the column must use the field name.
    return lista({{"{Tipo}", "Vei_TipoNome"},
                  {"{Descrição}", "Vei_Descricao"},
                  {"{Marca}", "Vei_Marca"},
                  {"{Modelo}", "Vei_Modelo"},
                  {"{Combustível}", "Vei_Combustivel"},
                  {"{Placa}", "Vei_Placa"},
                  {"{Ano}", "Vei_Ano"},
                  {"{Cor}", "Vei_Cor"},
                  {"{Cidade}", "Vei_CidadeNome"},
                  {"{Estado}", "Vei_Estado"},
                  {"{Lts/Km}", "Vei_Lts_Km", Tipo::Decimal2},
                  {"{Eixos}", "Vei_Eixos"},
                  {"{Inativo}", "Vei_Inativo", Tipo::SimNao},
                  {"{Próprio}", "Vei_Proprio", Tipo::SimNao},
                  {"{Renavan}", "Vei_Renavan"},
                  {"{Chassi}", "Vei_Chassi"},
                  {"{Obs}", "Vei_Obs"},
                  {"{Nome}", "Vei_Prop_Nome"},
                  {"{Endereço}", "Vei_Prop_Ende"},
                  {"{Cidade}", "Vei_Prop_CidNome"},
                  {"{Estado}", "Vei_Prop_Estado"},
                  {"{Telefone}", "Vei_Prop_Telefone"},
                  {"{Obs}", "Vei_Prop_Obs"},
                  {"{Apólice}", "Vei_Seg_Apolice"},
                  {"{Vencimento}", "Vei_Seg_Vencimento"},
                  {"{Seguradora}", "Vei_Seg_Seguradora"},
                  {"{Corretora}", "Vei_Seg_Corretora"},
                  {"{Contato}", "Vei_Seg_Contato"},
                  {"{Telefone}", "Vei_Seg_Telefone"},
                  {"{Obs}", "Vei_Seg_Obs"},
                  {"{Motorista}", "Vei_MotoNome"},
                  {"{Avaliação}", "Vei_MotoAvalia"},
                  {"{Vigência}", "Vei_MotoVigencia"}});
}

// The date and number of a document are labelled with its name as stored
// before the edit, so a save that renames it still says which document the
// other lines were about. A document that had no name gives an empty prefix.
std::vector<Campo> camposDocumento(db::Query& q, const QString& prefixo)
{
    // The prefix selects the columns: "DM" reads DM_Nome, DM_Data and DM_Numero. With an old name
    // of "Fatura" the labels become "Fatura " plus the word for Data or Número, while the name's
    // own line keeps the plain label. A null old name turns into an empty string here.
    const QString nome = q.fieldByName(prefixo + u"_Nome"_s).oldValue().toString();
    return {{rotulo(u"{Nome}"_s), prefixo + u"_Nome"_s, Tipo::Texto},
            {nome + u" "_s + rotulo(u"{Data}"_s), prefixo + u"_Data"_s, Tipo::Texto},
            {nome + u" "_s + rotulo(u"{Número}"_s), prefixo + u"_Numero"_s, Tipo::Texto}};
}

std::vector<Campo> camposDocMaster()
{
    // This must be the same dataset that the U_TruckDoc_Master key names in familiaArquivo(), or
    // the labels would quote a document other than the one whose fields are listed.
    return camposDocumento(session().truck().qyDocMas, u"DM"_s);
}

std::vector<Campo> camposDocHouse()
{
    // As for the master documents, the dataset has to match the one of its key, here
    // U_ReservaDoc_House.
    return camposDocumento(session().serv().qyDocHou, u"DH"_s);
}

std::vector<Campo> camposContainer()
{
    // Units such as KG, M3 and UN stand outside the braces and stay the same in every language.
    // "{Tipo} {Volume}" is two separate translations joined by a blank, not one phrase.
    return lista({{"{Número}", "Ct_Numero"},
                  {"{Tipo}", "Ct_Tipo"},
                  {"{Tamanho}", "Ct_Tamanho", Tipo::Inteiro},
                  {"{Lacre} #1", "Ct_Lacre1"},
                  {"{Lacre} #2", "Ct_Lacre2"},
                  {"{Lacre} #3", "Ct_Lacre3"},
                  {"{Lacre} #4", "Ct_Lacre4"},
                  {"{Tara} KG", "Ct_Tara", Tipo::Decimal3},
                  {"{Peso Bruto} KG", "Ct_PesoBruto", Tipo::Decimal3},
                  {"{Cubagem} M3", "Ct_Cubagem", Tipo::Decimal3},
                  {"{Volume} UN", "Ct_Volume", Tipo::Inteiro},
                  {"{Tipo} {Volume}", "Ct_TipoVolume"}});
}

// Which container the lines are about, by its number and type before the
// edit: "[ABCU1234567][40HC]:". A value never given reads "Sem Número" or
// "Sem Tipo"; an empty one leaves its brackets empty.
QStringList cabecalhoContainer(db::Query& q)
{
    // Builds the notation for the missing value from its parts: the word "Número" gives "{Sem}
    // {Número}", so both words are translated separately.
    const auto antigo = [&q](const QString& campo, const QString& palavra) {
        // The test is for null and not for empty text, which is what separates a value never given
        // from one that was cleared.
        const QVariant v = q.fieldByName(campo).oldValue();
        return v.isNull() ? rotulo(u"{Sem} {"_s + palavra + u"}"_s) : v.toString();
    };
    return {u"["_s + antigo(u"Ct_Numero"_s, u"Número"_s) + u"]["_s + antigo(u"Ct_Tipo"_s, u"Tipo"_s) + u"]:"_s};
}

std::vector<Campo> camposNotaFiscal()
{
    // The official and provisional columns share the words Número and Emissão, so the second word
    // of each label is what keeps the four lines apart.
    return lista({{"{Número} {Oficial}", "NF_Numero", Tipo::Inteiro},
                  {"{Emissão} {Oficial}", "NF_Emissao"},
                  {"{Número} {Provisório}", "NF_Elet_RPS_Nr", Tipo::Inteiro},
                  {"{Emissão} {Provisório}", "NF_Elet_RPS_Emissao"}});
}

// ---- clients ----

std::vector<Campo> camposCliente()
{
    // The labels in angle brackets come from the session's constants and not from Tr(), so the
    // words for city, tax number and district follow the installation. The contact fields come in
    // an Exportação and an Importação set, with the group word in front because the rest of the
    // label is the same in both.
    return lista({{"{Fantasia}", "Cl_Fanta"},
                  {"{Razão}", "Cl_Nome"},
                  {"{Endereço}", "Cl_End"},
                  {"<EdLocCidade>", "Cl_Cid"},
                  {"{País}", "Cl_PaisNome"},
                  {"{Cep}", "Cl_Cep"},
                  {"{Estado}", "Cl_Est"},
                  {"{Tipo}", "Cl_Tipo"},
                  {"{I.Est.}", "Cl_Inscricao"},
                  {"<EdLoc_CNPJ>", "Cl_Cgc"},
                  {"<EdLocBairro>", "Cl_Bairro"},
                  {"I. Est", "Cl_InscrMuni"},
                  {"{Despachante}", "Cl_DespNome"},
                  {"{Inativo}", "Cl_Inativo", Tipo::SimNao},
                  {"{Cod Área}", "Cl_CodArea"},
                  {"{Ult Contato}", "Cl_UltVisita"},
                  {"Follow-up", "Cl_Retorno"},
                  {"{Exportação} {Fone}", "Cl_FoneExpo"},
                  {"{Exportação} Fax", "Cl_FaxExpo"},
                  {"{Exportação} {Contato}", "Cl_ContExpo"},
                  {"{Exportação} E-Mail", "Cl_EmailExpo"},
                  {"{Exportação} {Vendedor}", "Cl_VendExpoNome"},
                  {"{Exportação} Customer", "Cl_CustExpNome"},
                  {"{Importação} {Fone}", "Cl_FoneImpo"},
                  {"{Importação} Fax", "Cl_FaxImpo"},
                  {"{Importação} {Contato}", "Cl_ContImpo"},
                  {"{Importação} E-Mail", "Cl_EmailImpo"},
                  {"{Importação} {Vendedor}", "Cl_VendImpoNome"},
                  {"{Importação} Customer", "Cl_CustImpNome"},
                  {"Obs 1", "Cl_Obs1"},
                  {"Obs 2", "Cl_Obs2"},
                  {"{Prazo} Exp", "Cl_TruckPrazoExp", Tipo::Inteiro},
                  {"{Prazo} Imp", "Cl_TruckPrazoImp", Tipo::Inteiro}});
}

std::vector<Campo> camposCliFinanceiro()
{
    // The four bank accounts are numbered columns of one row, not rows of their own. The loop
    // lists account 1 completely before account 2, which gives 4 x 6 = 24 lines, and the two note
    // fields follow.
    std::vector<Campo> c;
    for (int n = 1; n <= 4; ++n) {
        const QString s = QString::number(n);
        // The number is added after the labels are resolved, so Tr() is asked for "Banco" and not
        // for "Banco 1".
        const auto conta = lista({{"{Banco}", "ClFi_Banco"},
                                  {"{Agencia}", "ClFi_Agencia"},
                                  {"{Conta Corrente}", "ClFi_CC"},
                                  {"{Favorecido}", "ClFi_Bene"},
                                  {"{Tipo}", "ClFi_PFPJ"},
                                  {"<EdLoc_CNPJ>", "ClFi_CNPJ"}});
        // In the round n = 2, "ClFi_Banco" becomes "ClFi_Banco2" and its label gets " 2" at the
        // end. The value type is carried over unchanged.
        for (const Campo& k : conta)
            c.push_back({k.rotulo + u" "_s + s, k.campo + s, k.tipo});
    }
    // These two belong to no single account and therefore stay outside the loop. Their digit is
    // inside the braces, so "Obs 1" is looked up as one phrase.
    junta(c, lista({{"{Obs 1}", "ClFi_Obs1"}, {"{Obs 2}", "ClFi_Obs2"}}));
    return c;
}

// ---- masters, quotations and result sheets ----

std::vector<Campo> camposMaster()
{
    // A moment is stored in two columns, one ending in Dt and one in Hr, and both carry the same
    // label. Changing the two parts of the loading time touches Mat_CarregDt and Mat_CarregHr,
    // which are two entries named "Carregamento".
    return lista({{"{Número} Doc:", "Mat_NrMaster"},
                  {"{Finalização Operacional}", "Mat_FinalOperDt"},
                  {"{Porto}", "Mat_OriPortoNome"},
                  {"{Terminal}", "Mat_OriTermNome"},
                  {"{Transportadora}", "Mat_OriTranspNome"},
                  {"Ref. / Nr. Doc:", "Mat_NrDocForn"},
                  {"{Contato}", "Mat_Contato"},
                  {"Dead Line {Carga}", "Mat_DLCargaDt"},
                  {"Dead Line {Carga}", "Mat_DLCargaHr"},
                  {"Dead Line Docs", "Mat_DLDocDt"},
                  {"Dead Line Docs", "Mat_DLDocHr"},
                  {"{Carregamento}", "Mat_CarregDt"},
                  {"{Carregamento}", "Mat_CarregHr"},
                  {"{Previsão de Saída}", "Mat_PrevSaidaDt"},
                  {"{Previsão de Saída}", "Mat_PrevSaidaHr"},
                  {"{Saída Efetiva}", "Mat_SaidaRealDt"},
                  {"{Saída Efetiva}", "Mat_SaidaRealHr"},
                  {"{Agente}", "Mat_AgenteNome"},
                  {"{Viagem}", "Mat_TipoExpImp", Tipo::Viagem},
                  {"{Tipo}", "Mat_Carga"}});
}

std::vector<Campo> camposDestino()
{
    // The Dt and Hr columns are paired under one label as in camposMaster(). "DTA" is outside the
    // braces and stays as typed.
    return lista({{"DTA {Número}", "Det_DTANr"},
                  {"DTA Status", "Det_DTAStatus"},
                  {"DTA {Porto}", "Det_PortoDesNome"},
                  {"DTA {Terminal}", "Det_TermDesNome"},
                  {"DTA {Previsão} {Chegada}", "Det_PrevChegDt"},
                  {"DTA {Previsão} {Chegada}", "Det_PrevChegHr"},
                  {"DTA {Chegada} {Efetiva}", "Det_ChegEfetDt"},
                  {"DTA {Chegada} {Efetiva}", "Det_ChegEfetHr"},
                  {"DTA {Operação}", "Det_OperacaoDt"},
                  {"DTA {Operação}", "Det_OperacaoHr"},
                  {"DTA {Saída}", "Det_SaidaDt"},
                  {"DTA {Saída}", "Det_SaidaHr"}});
}

std::vector<Campo> camposMercadoria()
{
    // The text between braces is the exact key given to Tr(), punctuation and units included, so
    // "{Carga Perigosa:}" with its colon is a different lookup from one without it. Itt_EmbalCod
    // and Itt_EmbalNome share the label "{Embalagem}", the code as Inteiro and the name as Texto.
    // Weights and volume use three decimals, amounts and dimensions two.
    return lista({{"{Item} {Número}", "Itt_Item", Tipo::Inteiro},
                  {"{Volume}", "Itt_Volume", Tipo::Inteiro},
                  {"{Peso Bruto (Kgs)}", "Itt_PesoBruto", Tipo::Decimal3},
                  {"{Peso Líquido (Kgs)}", "Itt_PesoLiquido", Tipo::Decimal3},
                  {"{Cubagem (M3)}", "Itt_Cubagem", Tipo::Decimal3},
                  {"{Espécie}", "Itt_Especie"},
                  {"{Marcas e Números}", "Itt_MarcasNr"},
                  {"{Nota Fiscal}", "Itt_Fatura"},
                  {"{Valor FOB}", "Itt_ValorFOB", Tipo::Decimal2},
                  {"{Moeda} FOB", "Itt_MoedaFOB", Tipo::Moeda},
                  {"{Valor CIF}", "Itt_ValorCiF", Tipo::Decimal2},
                  {"{Moeda} CIF", "Itt_MoedaCIF", Tipo::Moeda},
                  {"{D.I.} {Número}", "Itt_NrDI"},
                  {"{D.I.} {Data}", "Itt_DataDI"},
                  {"{Carga Perigosa:} IMO", "Itt_IMO"},
                  {"{Carga Perigosa:} ONU", "Itt_ONU"},
                  {"{Embalagem}", "Itt_EmbalCod", Tipo::Inteiro},
                  {"{Embalagem}", "Itt_EmbalNome"},
                  {"{Comprimento}", "Itt_Comprimento", Tipo::Decimal2},
                  {"{Largura}", "Itt_Largura", Tipo::Decimal2},
                  {"{Altura}", "Itt_Altura", Tipo::Decimal2}});
}

std::vector<Campo> camposCotacao()
{
    // The follow-up fields carry their number in plain text before the translated word, so
    // "Follow-up 1 {Nome}" and "Follow-up 2 {Nome}" use the same translation and still read
    // differently.
    return lista({{"{Número}", "Cot_Numero"},
                  {"{Status}", "Cot_Status"},
                  {"{Local} {Origem}", "Cot_OriNome"},
                  {"{Terminal} {Origem}", "Cot_TermOriNome"},
                  {"{Local} {Destino}", "Cot_DesNome"},
                  {"{Terminal} {Destino}", "Cot_TermDesNome"},
                  {"{Cliente} {Nome}", "Cot_ClienteNome"},
                  {"{Cliente} {Ref.}", "Cot_ClienteRef"},
                  {"{Cliente} {Contato}", "Cot_ClienteCont"},
                  {"{Transportadora} {Nome}", "Cot_TranspNome"},
                  {"{Transportadora} {Ref.}", "Cot_TranspRef"},
                  {"{Transportadora} {Contato}", "Cot_TranspCont"},
                  {"{Vendedor}", "Cot_VendNome"},
                  {"{Customer}", "Cot_CustNome"},
                  {"{Pedido} {Nome}", "Cot_PedidoNome"},
                  {"{Pedido} {Obs 1}", "Cot_PedidoObs1"},
                  {"{Pedido} {Obs 2}", "Cot_PedidoObs2"},
                  {"Follow-up 1 {Nome}", "Cot_FUPNome1"},
                  {"Follow-up 1 {Data}", "Cot_FUPData1"},
                  {"Follow-up 2 {Nome}", "Cot_FUPNome2"},
                  {"Follow-up 2 {Data}", "Cot_FUPData2"},
                  {"{Validade}", "Cot_Validade"},
                  {"{Viagem}", "Cot_TipoExpImp", Tipo::Viagem},
                  {"{Modal}", "Cot_IntegraModal"},
                  {"Ad Valorem", "Cot_AdValoremPorc", Tipo::Decimal2},
                  {"{Tipo}", "Cot_Carga"},
                  {"Incoterm", "Cot_Incoterm"}});
}

std::vector<Campo> camposCotacaoItem()
{
    // Resembles camposMercadoria() but is not typed alike: Cti_Volume is Decimal2 where Itt_Volume
    // is Inteiro, and Cti_Item is Texto where Itt_Item is Inteiro. The two lists therefore cannot
    // be replaced by one with a changed prefix. "{D.I.}" labels both Cti_NrDI and Cti_DataDI.
    return lista({{"{Item}", "Cti_Item"},
                  {"{Volume}", "Cti_Volume", Tipo::Decimal2},
                  {"{Peso Bruto (Kgs)}", "Cti_PesoBruto", Tipo::Decimal3},
                  {"{Peso Líquido (Kgs)}", "Cti_PesoLiqui", Tipo::Decimal3},
                  {"{Cubagem (M3)}", "Cti_Cubagem", Tipo::Decimal3},
                  {"{Espécie}", "Cti_Especie"},
                  {"{Marcas e Números}", "Cti_MarcasNr"},
                  {"{Nota Fiscal}", "Cti_Fatura"},
                  {"{D.I.}", "Cti_NrDI"},
                  {"{D.I.}", "Cti_DataDI"},
                  {"{Carga Perigosa:} IMO", "Cti_IMO"},
                  {"{Carga Perigosa:} ONU", "Cti_ONU"},
                  {"{Valor FOB}", "Cti_ValorFOB", Tipo::Decimal2},
                  {"{Moeda} FOB", "Cti_MoedaFOB", Tipo::Moeda},
                  {"{Valor CIF}", "Cti_ValorCIF", Tipo::Decimal2},
                  {"{Moeda} CIF", "Cti_MoedaCIF", Tipo::Moeda},
                  {"{Embalagem}", "Cti_EmbalCod", Tipo::Inteiro},
                  {"{Embalagem}", "Cti_EmbalNome"}});
}

// The fourteen slots of a quotation's costs or charges: the group word, then
// per slot its fields in order, "Ctc_Tx3Valor" labelled "Compra Valor (3)".
std::vector<Campo> camposSlots(const char* grupo, const QString& prefixo, std::initializer_list<Linha> campos)
{
    // The group word is the same for every slot, so it is translated once, before the loop, and
    // already ends in the blank that separates it from the field's label.
    const QString palavra = rotulo(QString::fromUtf8(grupo)) + u" "_s;
    std::vector<Campo> c;
    for (int n = 1; n <= 14; ++n) {
        const QString s = QString::number(n);
        // Each entry of campos holds only the tail of a column name, because the slot number sits
        // in the middle: "Ctc_Tx" + "3" + "Valor". The inner loop keeps the fields of a slot
        // together, so slot 1 is complete before slot 2 starts.
        for (const Linha& l : campos)
            c.push_back({palavra + rotulo(QString::fromUtf8(l.rotulo)) + u" ("_s + s + u")"_s,
                         prefixo + s + QString::fromUtf8(l.campo), l.tipo});
    }
    return c;
}

std::vector<Campo> camposCotacaoCusto()
{
    // Five fields in fourteen slots make 70 lines. The tails are joined to "Ctc_Tx" and a number,
    // so the last field of the first slot is Ctc_Tx1ForNome.
    return camposSlots("{Compra}", u"Ctc_Tx"_s,
                       {{"{Nome}", "Nome"},
                        {"{Valor}", "Valor", Tipo::Decimal2},
                        {"{Moeda}", "Moeda", Tipo::Moeda},
                        {"{Pagamento}", "Pgto"},
                        {"{Fornecedor}", "ForNome"}});
}

std::vector<Campo> camposCotacaoTaxa()
{
    // The same scheme as the costs but without a supplier column, which makes 14 x 4 = 56 lines.
    return camposSlots("{Venda}", u"Ctt_Tx"_s,
                       {{"{Nome}", "Nome"},
                        {"{Valor}", "Valor", Tipo::Decimal2},
                        {"{Moeda}", "Moeda", Tipo::Moeda},
                        {"{Pagamento}", "Pgto"}});
}

std::vector<Campo> camposResultado()
{
    // The installation's slot names label the first three lines of each
    // group, upper-cased and untranslated.
    const TF_EndNomes nomes;
    // The four groups of five lines come first, then seven single fields, 27 lines in all. The
    // lambda below appends to this vector by reference, so the order of the calls is the order of
    // the list.
    std::vector<Campo> c;
    // The sufixo is the middle of the column name: "Ma" gives Cs_MaFrete, Cs_MaAdVal, Cs_MaPedag,
    // Cs_MaOutros and Cs_MaTotais. The slot names are read at positions 1 to 3, so the array
    // passed in needs at least four elements, and element 0 is not used.
    const auto grupo = [&](const QString& titulo, const QString& sufixo, const QString* nomesSlot) {
        const char* const campos[] = {"Frete", "AdVal", "Pedag"};
        for (int i = 0; i < 3; ++i)
            c.push_back({titulo + maiusculasAZ(nomesSlot[i + 1]), u"Cs_"_s + sufixo + QString::fromUtf8(campos[i]),
                         Tipo::Decimal2});
        // The last two lines of a group have no slot name of their own, so they take a translated
        // word where the three above take the installation's text.
        c.push_back({titulo + rotulo(u"{OUTROS}"_s), u"Cs_"_s + sufixo + u"Outros"_s, Tipo::Decimal2});
        c.push_back({titulo + rotulo(u"{TOTAIS}"_s), u"Cs_"_s + sufixo + u"Totais"_s, Tipo::Decimal2});
    };
    grupo(u"MASTER "_s, u"Ma"_s, nomes.EdTxMa);
    grupo(u"HOUSE "_s, u"Ho"_s, nomes.EdTxHo);
    // Collect and prepaid reuse the slot names of the house group. Only the title and the column
    // suffix, Cc or Pp, tell their lines from those of HOUSE.
    grupo(u"COLLECT "_s, u"Cc"_s, nomes.EdTxHo);
    grupo(u"PREPAID "_s, u"Pp"_s, nomes.EdTxHo);
    junta(c, lista({{"{QUANTIDADE} HOUSES", "Cs_Houses", Tipo::Inteiro},
                    {"{CUBAGEM}", "Cs_Cuba", Tipo::Decimal3},
                    {"{COMISSÃO} {CLIENTE}", "Cs_Comissao", Tipo::Decimal2},
                    {"{FINALIZAÇÃO} {FINANCEIRA}", "Cs_Finaliza"},
                    {"{RESULTADO}", "Cs_ResultValor", Tipo::Decimal2}}));
    // Added by hand because lista() cannot upper-case a part of a label. The word is translated
    // first and then raised, so Tr() is still asked for "Moeda". The blank inside the first
    // literal is plain text to rotulo() and separates the two words.
    c.push_back({rotulo(u"{RESULTADO} "_s) + maiusculasAZ(rotulo(u"{Moeda}"_s)), u"Cs_ResultMoeda"_s, Tipo::Moeda});
    // Kept apart from the list above so that this field comes after the currency line.
    junta(c, lista({{"{Auditoria}", "Cs_Auditoria"}}));
    return c;
}

// ---- houses, processes and commissions ----

// One commission slot: "Sc_ValorOri2" labelled "#2 Valor". The slot is the
// caller's text as given; one that is not a slot names no field, and the
// walk fails without a row.
std::vector<Campo> camposComissao(const QString& slot)
{
    std::vector<Campo> c;
    // These are the column names without their slot number. None of them is a complete name until
    // the loop below has added the slot.
    const auto base = lista({{"{Nome}", "Sc_CliNome"},
                             {"{Valor}", "Sc_ValorOri", Tipo::Decimal2},
                             {"{Moeda}", "Sc_MdOri", Tipo::Moeda},
                             {"{Status}", "Sc_Status"},
                             {"{Banco}", "Sc_Banco"},
                             {"{Agencia}", "Sc_Agencia"},
                             {"{Conta Corrente}", "Sc_Conta"},
                             {"{Favorecido}", "Sc_Benefic"}});
    // The slot goes in front of the label but behind the field name. It is not checked here, so
    // the caller must pass a slot that has columns.
    for (const Campo& k : base)
        c.push_back({u"#"_s + slot + u" "_s + k.rotulo, k.campo + slot, k.tipo});
    return c;
}

// The fields of a house or process, each label after "House: <reference> -",
// the reference being the row's as edited.
std::vector<Campo> comPrefixo(std::initializer_list<Linha> linhas)
{
    // The reference is taken from qyServ even when the listed fields belong to another dataset, as
    // with camposHouseAgenda(), whose key reads qyAgenda. So qyServ has to stand on the same
    // house, or the lines would name the wrong one. This is the current value, unlike the old name
    // used in camposDocumento().
    const QString p = u"House: "_s + session().serv().qyServ.fieldByName(u"Sv_Referencia"_s).asString() + u" - "_s;
    // Labels are resolved before the prefix is put in front. The reference is thus never read as
    // notation, and one that contains a brace or an angle bracket is shown as it is.
    std::vector<Campo> c = lista(linhas);
    for (Campo& k : c)
        k.rotulo.prepend(p);
    return c;
}

std::vector<Campo> camposHouse()
{
    // The four plate columns share the label "{Veículo}", so a line tells that a vehicle changed
    // but not in which position. "<EdLoc_LI>" is replaced by the installation's own term.
    return comPrefixo({{"{Conhecimento}", "Sv_NrConhecimento"},
                       {"<EdLoc_LI>", "Sv_LI"},
                       {"{Destino}", "Sv_CodDestino", Tipo::Destino},
                       {"{Cliente}", "Sv_ClienteFanta"},
                       {"{Ref. Cliente}", "Sv_ClienteRef"},
                       {"{Contato}", "Sv_ClienteContato"},
                       {"{Veículo}", "Sv_PlacaVei_1"},
                       {"{Veículo}", "Sv_PlacaVei_2"},
                       {"{Veículo}", "Sv_PlacaVei_3"},
                       {"{Veículo}", "Sv_PlacaVei_4"},
                       {"{Motorista}", "Sv_MotoNome"},
                       {"{Finalização Operacional}", "Sv_Finaliza"},
                       {"{Vendedor}", "Sv_VendNome"},
                       {"{Customer}", "Sv_CustNome"},
                       {"{Modal}", "Sv_IntegraModal"},
                       {"{Ref}", "Sv_IntegraRef"},
                       {"{Filial}", "Sv_FilialNome"},
                       {"Incoterm", "Sv_Incoterm"},
                       {"{Operação}", "Sv_Operacao"},
                       {"{Canal}", "Sv_Canal"}});
}

// The key U_Truck_HouAg pairs this list with qyAgenda, so these fields must exist in that dataset
// although their names begin with Sv_ like those of qyServ.
std::vector<Campo> camposHouseAgenda()
{
    // The prefix glues to " Follow-Up_1" with no word between.
    auto c = comPrefixo({{"{Status}", "Sv_StatusServico"},
                         {"Follow-Up_1", "Sv_FollowUp1Dt"},
                         {"Follow-Up_1", "Sv_FollowUp1UsuNo"},
                         {"Follow-Up_2", "Sv_FollowUp2Dt"},
                         {"Follow-Up_2", "Sv_FollowUp2UsuNo"}});
    // Added through lista() and not comPrefixo(), so this one label has no "House: ... -" in
    // front.
    junta(c, lista({{"{Complexidade}", "Sv_Complexo"}}));
    return c;
}

std::vector<Campo> camposProcesso()
{
    // Recebida and Entrega each have a SimNao column and a date column under one label, and
    // "{Contato}" stands for the client's, the supplier's and the broker's contact. The lines are
    // told apart by their fields and their place in the list.
    auto c = comPrefixo({{"{Conhecimento}", "Sv_NrConhecimento"},
                         {"{Finalização Operacional}", "Sv_Finaliza"},
                         {"{Operação}", "Sv_Operacao"},
                         {"{Descrição}", "Sv_Descricao"},
                         {"{Cliente}", "Sv_ClienteFanta"},
                         {"{Ref. Cliente}", "Sv_ClienteRef"},
                         {"{Contato}", "Sv_ClienteContato"},
                         {"{Fornecedor}", "Sv_FornFanta"},
                         {"{Ref. / Nr. Doc:}", "Sv_FornRef"},
                         {"{Contato}", "Sv_FornContato"},
                         {"{Despachante}", "Sv_DespFanta"},
                         {"{Ref. Desp.:}", "Sv_DespRef"},
                         {"{Contato}", "Sv_DespContato"},
                         {"{Vendedor}", "Sv_VendNome"},
                         {"{Customer}", "Sv_CustNome"},
                         {"{Área}", "Sv_IntegraArea"},
                         {"{Modal}", "Sv_IntegraModal"},
                         {"{Ref}", "Sv_IntegraRef"},
                         {"{Filial}", "Sv_FilialNome"},
                         {"{Peso Bruto (Kgs)}", "Sv_Peso", Tipo::Decimal3},
                         {"{Cubagem (M3)}", "Sv_Cubagem", Tipo::Decimal3},
                         {"{Tipo Carga}", "Sv_TipoCarga"},
                         {"{Volume}", "Sv_NrVol", Tipo::Inteiro},
                         {"{Carga} IMO", "Sv_CargaIMO", Tipo::SimNao},
                         {"{Tipos Vol}", "Sv_TipoVol"},
                         {"{Recebida} DOC", "Sv_RecebidaSN", Tipo::SimNao},
                         {"{Recebida} DOC", "Sv_RecebidaDt"},
                         {"{Entrega} Final", "Sv_EntregaSN", Tipo::SimNao},
                         {"{Entrega} Final", "Sv_EntregaDt"},
                         {"{Origem}", "Sv_OrigemNome"},
                         {"{Status}", "Sv_Status"},
                         // Mexican installations name readiness and release
                         // by their customs terms; the match is exact.
                         {session().constantes().EdLocPais == u"Mexico"_s ? "Estima Previo"
                                                                           : "{Prontidão} / {Carga}",
                          "Sv_Prontidao"},
                         {session().constantes().EdLocPais == u"Mexico"_s ? "Estima Despacho"
                                                                           : "{Liberação} / {Carga}",
                          "Sv_Liberacao"},
                         {"{Canal}", "Sv_Canal"}});
    return c;
}

// Makes a plain function out of a pointer to a query member, so that a table can name a dataset
// without holding it. The session is asked at each call, which matters because the tables are
// static: a reference stored in them would stay bound to the object that existed when the table
// was built.
template <db::Query TDM_Cad1::*Q>
db::Query& cad1()
{
    return session().cad1().*Q;
}
// The same adapter for the datasets of session().truck().
template <db::Query TDM_Truck::*Q>
db::Query& truck()
{
    return session().truck().*Q;
}

// Makes a key that has neither a dataset nor a field list, for entries whose text comes from the
// caller; its lista() is empty. Without a second argument the key's own name is used twice. With
// one, as in texto("U_CotaTruck_Obs", "U_CotaTruck"), the entry is tied to the name of the main
// key.
Chave texto(const char* chave, const char* gravadaComo = nullptr)
{
    const QString k = QString::fromUtf8(chave);
    return {k, gravadaComo ? QString::fromUtf8(gravadaComo) : k};
}

} // namespace

// A list that depends on a parameter takes precedence, and parametro is ignored for the other
// keys. A key with neither function gives an empty vector, so callers can walk the result without
// a test for text-only keys.
std::vector<Campo> Chave::lista(const QString& parametro) const
{
    if (camposParametro)
        return camposParametro(parametro);
    return campos ? campos() : std::vector<Campo>{};
}

// Compares the whole key, case included, and returns the first match in table order, so a
// duplicate added later would never be found. An unknown key gives nullptr, which the caller must
// test. The pointer leads into the family's own vector and stays valid as long as that family is
// alive and unchanged.
const Chave* Familia::procura(const QString& chave) const
{
    for (const Chave& k : chaves)
        if (k.chave == chave)
            return &k;
    return nullptr;
}

// Raises only the 26 unaccented letters and leaves the rest alone, so "Comissão" becomes
// "COMISSãO". QString's toUpper() would also change the ã and so produce different label text. The
// argument is copied and not modified.
QString maiusculasAZ(const QString& texto)
{
    QString out = texto;
    for (QChar& ch : out)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    return out;
}

// Reads the label notation from left to right: {text} is translated, <name> is replaced by a
// constant of the session, and everything else is copied. What is inserted is not scanned again,
// so braces in a translation have no effect. Brackets do not nest, since the first closing mark
// ends the part.
QString rotulo(const QString& notacao)
{
    QString out;
    const TF_Constantes& k = session().constantes();
    int i = 0;
    while (i < notacao.size()) {
        const QChar ch = notacao.at(i);
        // A null character marks an ordinary one that opens nothing, which makes the search below
        // unnecessary and sets j to -1.
        const QChar fim = ch == u'{' ? u'}' : ch == u'<' ? u'>' : QChar();
        const int j = fim.isNull() ? -1 : notacao.indexOf(fim, i + 1);
        // Also catches an opening mark with no closing one: it is copied as plain text and the
        // scan goes on with the next character, so nothing of the label is lost.
        if (j < 0) {
            out += ch;
            ++i;
            continue;
        }
        // The text between the marks, without them. In "{Sem} {Tipo}" the first part has i = 0 and
        // j = 4, so mid(1, 3) gives "Sem".
        const QString parte = notacao.mid(i + 1, j - i - 1);
        // Only the four names below are known in angle brackets. Another name adds nothing to the
        // label and raises no error, so a new constant needs its own branch here.
        if (ch == u'{')
            out += Tr(parte);
        else if (parte == u"EdLocCidade"_s)
            out += k.EdLocCidade;
        else if (parte == u"EdLoc_CNPJ"_s)
            out += k.EdLoc_CNPJ;
        else if (parte == u"EdLocBairro"_s)
            out += k.EdLocBairro;
        else if (parte == u"EdLoc_LI"_s)
            out += k.EdLoc_LI;
        // Continues behind the closing mark. In the example above that is position 5, the blank,
        // which is then copied.
        i = j + 1;
    }
    return out;
}

// The table is built at the first call and lives until the program ends, so references and
// pointers into it can be kept. It stores functions and no finished labels, which is why a static
// table does not freeze the language or the current row.
const Familia& familiaArquivo()
{
    // Entries are filled by position: key, second name, dataset function, field list, list by
    // parameter, heading. U_TruckContainer therefore needs a nullptr in the fifth place so that
    // cabecalhoContainer lands in the sixth. The keys ending in Del and Agenda are text-only; the
    // Del ones share the second name of the key whose rows they concern.
    static const Familia f{
        u"ChangeArquivo"_s,
        {{u"U_Cidade"_s, u"U_Cidade"_s, cad1<&TDM_Cad1::qyCidade>,
          [] { return lista({{"{Nome}", "Ci_Nome"}, {"{Estado}", "Ci_Estado"}, {"{País}", "Ci_PaisNome"}}); }},
         {u"U_TxOutroClasse"_s, u"U_TxOutroClasse"_s, cad1<&TDM_Cad1::qyOutClas>, camposClasse},
         {u"U_TruckDoc_Master"_s, u"U_TruckDoc_Master"_s, truck<&TDM_Truck::qyDocMas>, camposDocMaster},
         texto("U_TruckDoc_MasterDel", "U_TruckDoc_Master"),
         {u"U_ReservaDoc_House"_s, u"U_ReservaDoc_House"_s,
          []() -> db::Query& { return session().serv().qyDocHou; }, camposDocHouse},
         texto("U_ReservaDoc_HouseDel", "U_ReservaDoc_House"),
         {u"U_TruckContainer"_s, u"U_TruckContainer"_s, truck<&TDM_Truck::qyCntr>, camposContainer, nullptr,
          cabecalhoContainer},
         {u"U_Embalagem"_s, u"U_Embalagem"_s, cad1<&TDM_Cad1::qyEmbala>,
          [] { return lista({{"{Código}", "Em_CodItem"}, {"{Descrição}", "Em_Nome"}}); }},
         {u"U_Mercadoria"_s, u"U_Mercadoria"_s, cad1<&TDM_Cad1::qyMerca>,
          [] { return lista({{"{NCM}", "Mc_CodItem"}, {"{Descrição}", "Mc_Nome"}}); }},
         {u"U_Motorista"_s, u"U_Motorista"_s, cad1<&TDM_Cad1::qyMotorista>,
          [] {
              // No line here gives a type, so all are Texto, including Mot_Nascimento and
              // Mot_RiscoData.
              return lista({{"{Fantasia}", "Mot_Fanta"},
                            {"{Nome}", "Mot_Nome"},
                            {"{Endereço}", "Mot_Endereco"},
                            {"{Cidade}", "Mot_CidadeNome"},
                            {"{UF}", "Mot_Estado"},
                            {"{CEP}", "Mot_Cep"},
                            {"{País}", "Mot_PaisNome"},
                            {"{Telefone}", "Mot_Telefone"},
                            {"{Celular}", "Mot_Celular"},
                            {"{Referência}", "Mot_Referencia"},
                            {"{Nascimento}", "Mot_Nascimento"},
                            {"{C.P.F.}", "Mot_CPF"},
                            {"{R.G.}", "Mot_RG"},
                            {"{Emissor}", "Mot_Emissor"},
                            {"{C.N.H.}", "Mot_CNH"},
                            {"{Validade}", "Mot_Validade"},
                            {"{Obs}", "Mot_Obs"},
                            {"{Risco Data}", "Mot_RiscoData"},
                            {"{Risco Vigência}", "Mot_RiscoVigen"},
                            {"{Risco Obs}", "Mot_RiscoObs"}});
          }},
         texto("U_MotoristaAgenda"),
         {u"U_Terminal"_s, u"U_Terminal"_s, cad1<&TDM_Cad1::qyTerminal>,
          [] {
              // "{Fax}" is in braces and goes through Tr(), whereas the Fax in the labels of
              // camposCliente() is plain text.
              return lista({{"{Nome}", "Te_Nome"},
                            {"{Razão}", "Te_Razao"},
                            {"{Endereço}", "Te_Endereco"},
                            {"{Cidade}", "Te_Cidade"},
                            {"{Estado}", "Te_Estado"},
                            {"{Bairro}", "Te_Bairro"},
                            {"{Cep}", "Te_Cep"},
                            {"{Telefone}", "Te_Telefone"},
                            {"{Fax}", "Te_Fax"},
                            {"{Contato}", "Te_Contato"},
                            {"{e-mail}", "Te_Email"},
                            {"{Obs}", "Te_Obs1"}});
          }},
         {u"U_TipoVeiculo"_s, u"U_TipoVeiculo"_s, cad1<&TDM_Cad1::qyTpVei>,
          [] {
              // Most labels are those of camposVeiculo(), but the fields belong to qyTpVei, and
              // TpVei_Eixos is Inteiro here while Vei_Eixos is Texto.
              return lista({{"{Tipo}", "TpVei_Tipo"},
                            {"{Descrição}", "TpVei_Descri"},
                            {"{Marca}", "TpVei_Marca"},
                            {"{Modelo}", "TpVei_Modelo"},
                            {"{Combustível}", "TpVei_Combustivel"},
                            {"{Eixos}", "TpVei_Eixos", Tipo::Inteiro},
                            {"{Lts/Km}", "TpVei_Lts_Km", Tipo::Decimal2},
                            {"{Inativo}", "TpVei_Inativo", Tipo::SimNao},
                            {"{Obs}", "TpVei_Obs"}});
          }},
         {u"U_Veiculo"_s, u"U_Veiculo"_s, cad1<&TDM_Cad1::qyVeiculo>, camposVeiculo},
         texto("U_VeiculoAgenda"),
         {u"U_NFFat_EmissaoCobranca"_s, u"U_NFFat_EmissaoCobranca"_s,
          []() -> db::Query& { return session().fin().qyNFGer; }, camposNotaFiscal}}};
    return f;
}

const Familia& familiaCliente()
{
    // Both keys have a dataset and a field list and none is text-only, which fits
    // GravaAlteracaoCliente(), the one writer that accepts no memo.
    static const Familia f{u"ChangeCliente"_s,
                           {{u"U_Cli_Edi"_s, u"U_Cli_Edi"_s, cad1<&TDM_Cad1::qyCliente>, camposCliente},
                            {u"U_CliFinanceiro"_s, u"U_CliFinanceiro"_s,
                             []() -> db::Query& { return session().geral().qyCliBco; }, camposCliFinanceiro}}};
    return f;
}

const Familia& familiaInvoice()
{
    // All three keys are text-only, so the field list is empty and the memo is the whole content.
    // This agrees with the free function GravaAlteracaoInvoice(), where memo has no default value.
    static const Familia f{
        u"ChangeInvoice"_s,
        {texto("U_T_Del_Cliente"), texto("U_A_Del_Cliente"), texto("U_Del_Cliente")}};
    return f;
}

const Familia& familiaMaster()
{
    // Costs and charges have their own datasets and lists but carry U_CotaTruck as second name,
    // the same as the quotation itself. The items keep their own name. Changing a second name here
    // separates or merges those groups.
    static const Familia f{
        u"S_ChangeMaster"_s,
        {{u"U_Truck_Geral"_s, u"U_Truck_Geral"_s, truck<&TDM_Truck::qyMaster>, camposMaster},
         {u"U_Truck_Destino"_s, u"U_Truck_Destino"_s, truck<&TDM_Truck::qyDestino>, camposDestino},
         {u"U_TruckMercadoria"_s, u"U_TruckMercadoria"_s, truck<&TDM_Truck::qyItens>, camposMercadoria},
         texto("U_TruckMercadoria_Memo", "U_TruckMercadoria"),
         {u"U_CotaTruck"_s, u"U_CotaTruck"_s, truck<&TDM_Truck::qyCotaTru>, camposCotacao},
         texto("U_CotaTruck_Obs", "U_CotaTruck"),
         {u"U_CotaTruckItem"_s, u"U_CotaTruckItem"_s, truck<&TDM_Truck::qyCTItem>, camposCotacaoItem},
         texto("U_CotaTruckItem_Obs", "U_CotaTruckItem"),
         {u"U_CotaTruckCusto"_s, u"U_CotaTruck"_s, truck<&TDM_Truck::qyCTCusto>, camposCotacaoCusto},
         {u"U_CotaTruckTaxa"_s, u"U_CotaTruck"_s, truck<&TDM_Truck::qyCTTaxa>, camposCotacaoTaxa},
         {u"U_CostSheet"_s, u"U_CostSheet"_s, []() -> db::Query& { return session().fin().qyCost; },
          camposResultado}}};
    return f;
}

const Familia& familiaHouse()
{
    // Two keys, U_Truck_House and U_Reserva, read this one dataset with different field lists, so
    // the key the caller passes decides which fields of the row are looked at.
    const auto serv = []() -> db::Query& { return session().serv().qyServ; };
    // U_Reserva_Comis leaves the plain list null and fills the parameter place, so its lista()
    // needs the commission slot: "2" leads to Sc_ValorOri2. U_Truck_HouAg and U_Truck_HouAgenda
    // differ only in the ending, yet the first walks qyAgenda and the second is text-only; both
    // carry U_Truck_House as second name.
    static const Familia f{
        u"S_ChangeHouse"_s,
        {{u"U_Reserva_Comis"_s, u"U_Reserva_Comis"_s, []() -> db::Query& { return session().fin().qyComi; },
          nullptr, camposComissao},
         texto("U_Reserva_ComisPgtoDel", "U_Reserva_Comis"),
         {u"U_Truck_House"_s, u"U_Truck_House"_s, serv, camposHouse},
         {u"U_Truck_HouAg"_s, u"U_Truck_House"_s, []() -> db::Query& { return session().serv().qyAgenda; },
          camposHouseAgenda},
         texto("U_Truck_HouAgenda", "U_Truck_House"),
         {u"U_Reserva"_s, u"U_Reserva"_s, serv, camposProcesso},
         texto("U_Reserva_Agenda", "U_Reserva")}};
    return f;
}

} // namespace history
