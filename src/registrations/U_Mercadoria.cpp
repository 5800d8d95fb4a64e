/*
 * Describes the goods table as one Registro value and builds the edit form from it. The
 * description points at the query, data source and mode held by the session's cad1(), so the form
 * and its list, though constructed from separate calls of RegistroMercadoria(), work on the same
 * rows. The form adds its two fields before pronto() and supplies the list through criaProcura().
 */
#include "registrations/U_Mercadoria.h"

#include "platform/ui/DBEdit.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_MercadoriaProcura.h"
#include "session/Session.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

} // namespace

cadastro::Registro RegistroMercadoria()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyMerca;
    r.fonte = &dm.DS_Merca;
    r.modo = &dm.ModoMerca;
    r.tabela = u"Mercadoria"_s;
    r.chave = u"Mc_Codigo"_s;
    r.selecao = {u"SELECT * from Mercadoria"_s};
    r.campoNome = u"Mc_CodItem"_s;
    r.controleNome = u"DBEdit5"_s;
    r.usuario = u"Mc_Usuario"_s;
    r.data = u"Mc_UsuData"_s;
    r.hora = u"Mc_UsuHora"_s;

    // Opens ordered by code, which agrees with the list's order choice starting on item 0.
    r.consultaInicial = {u"SELECT * from Mercadoria"_s, u"Order by Mc_CodItem"_s};
    r.contagemSql = u"SELECT COUNT(*)Contagem from Mercadoria"_s;
    r.procuraNome = u"BB_Procura"_s;
    r.procuraDica = u"Procura por Nome"_s;
    r.procuraReabre = true;
    r.calculadora = false;

    r.lista = {{u"Mc_CodItem"_s, u"Código"_s, 90, false}, {u"Mc_Nome"_s, u"Descrição"_s, 350, false}};
    // The keys "codigo" and "descricao" are the words RadioGroup1Click writes into Editparam, so a
    // key renamed here must be renamed there too.
    r.localiza = {{u"codigo"_s, u"Mc_CodItem"_s}, {u"descricao"_s, u"Mc_Nome"_s}};
    r.listaSoLocaliza = true;
    r.tituloLista = {u"Mercadoria"_s, u"Procura"_s};
    // The caption sits in B1 above the code; column A holds a blank in every row.
    cadastro::ColunaExcel ponto{QString(), u"."_s, {}, 0};
    ponto.traduz = false;
    ponto.constante = u" "_s;
    r.excel = {ponto, {u"Mc_CodItem"_s, u"Código"_s, {}, 0}, {u"Mc_Nome"_s, u"Descrição"_s, {}, 0}};
    r.excelColunaTitulo = 2;
    // Columns count from 1 with A as 1: C is 3 and X is 24, so CX is 3 * 26 + 24 = 102.
    r.excelUltimaColuna = 102; // CX

    r.obrigatorios = {{u"Mc_Nome"_s, u"Descrição"_s, {}}, {u"Mc_CodItem"_s, u"Código"_s, {}}};
    cadastro::Duplicidade codigo{u"Mc_CodItem"_s, u"DBEdit5"_s, {u"Este Código já Existe."_s}};
    codigo.momento = cadastro::Momento::Gravacao;
    r.duplicidades = {codigo};
    r.navegadorConfirma = true;
    r.chaveHistorico = u"U_Mercadoria"_s;
    r.referenciaHistorico = u"Mc_CodItem"_s;
    r.focoDepois = u"DBEdit5"_s;
    return r;
}

TF_Mercadoria::TF_Mercadoria(QWidget* owner) : TF_Cadastro(RegistroMercadoria(), owner), SB_Fechar(BB_Fechar)
{
    setObjectName(u"F_Mercadoria"_s);
    setWindowTitle(u"Mercadoria"_s);
    DBEdit5 = Campo("DBEdit5", "Mc_CodItem", ui::DBEdit::Upper);
    DBEdit5->setMaxLength(8);
    DBMemo1 = Campo("DBMemo1", "Mc_Nome"); // keeps the case typed
    Linhas({{"Código:", DBEdit5}, {nullptr, new QLabel(u"NCM"_s, Conteudo)}, {"Descrição:", DBMemo1}});
    resize(560, 300);
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_Mercadoria::criaProcura()
{
    return std::make_unique<TF_MercadoriaProcura>(this);
}
