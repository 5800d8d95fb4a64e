#pragma once
// Service and dispatch processes per period, on the period report frame. The
// filter TF_ResPeriodoPre, opened with the kind in Epp_Serv ("serv" or
// "desp"), writes the search into TDM_Geral.qyPesq; its list TF_ResPeriodo
// opens a process in the process editor and, under right 21, the Excel
// options TF_ResPeriodoExcel, whose channel column is coloured by its value.
#include "periodo/RelatorioFrame.h"

class QCheckBox;

namespace resperiodo {

// The radio items, in order.
enum TipoData { DataInclusao, DataFinalizacao, DataOperacao };
enum TipoOpcao { OpPeriodo, OpReferencia, OpConhecimento, OpCliente, OpFornecedor, OpDespachante, OpRefCliente,
                 OpStatus };
enum Finalizados { Abertos, Concluidos, Todos };

const relatorio::Descricao& DescricaoResPeriodo();

// The channel rule: the fill and font of the four channel names ("Green",
// "Red", "Yellow", "Gray", exactly); false for any other value.
struct CorDoCanal {
    int fill = -1; // 0xRRGGBB
    int fonte = -1;
};
bool CorCanal(const QString& canal, CorDoCanal& cor);

// The kind word of the captions, translated: "Serviço", "Despacho" or
// "Trucking"; empty for any other kind.
QString PalavraServ(const QString& tipo);

} // namespace resperiodo

class TF_ResPeriodoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_ResPeriodoPre(QWidget* owner = nullptr);

    QLineEdit* Epp_Serv;
    QLineEdit* Epp_ExpImp;
    QLabel* Epp_Codigo;    // the frame's hidden code
    QToolButton* SB_Chama; // the frame's lookup button
    QToolButton* BB_Fechar;
    ui::RadioGroup* RG_Finalizados;

    void FormShow() override;
    void RG_OpcaoClick() override;
    void SB_ChamaClick() { SB_PesqClick(); }
    void RG_FinalizadosClick();

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    bool ConfereFiltro() override;
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};

class TF_ResPeriodo : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_ResPeriodo(QWidget* owner = nullptr);

    QLineEdit* Ed_Serv;
    QLineEdit* Ed_ExpImp;
    QLineEdit* Ed_Qte; // the frame's count
    QLabel* L_P1;      // the frame's description lines
    QLabel* L_P2;
    QToolButton* SB_Visualiza;
    QToolButton* BB_Fechar;

    void FormShow() override;
    void SB_VisualizaClick() { SB_AbrirClick(); }
    void SB_AbrirClick() override;

protected:
    ScreenParams ParametrosExcel() const override;
};

class TF_ResPeriodoExcel : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    explicit TF_ResPeriodoExcel(QWidget* owner = nullptr);

    QLabel* L_De;  // the frame's period labels and count
    QLabel* L_Ate;
    QLabel* L_Qte;
    QLineEdit* Ed_pp1; // the frame's description lines
    QLineEdit* Ed_pp2;
    QCheckBox *CB_IncHouse, *CB_RefHouse, *CB_Conhe, *CB_Descr, *CB_Canal, *CB_Vend, *CB_Cust, *CB_Fup1, *CB_Fup2,
        *CB_Cliente, *CB_CNPJ, *CB_CliRef, *CB_CliAtt, *CB_ForNome, *CB_ForRef, *CB_ForAtt, *CB_DesNome, *CB_DesRef,
        *CB_DesAtt, *CB_Peso, *CB_Cuba, *CB_TpCarga, *CB_Vol, *CB_TpVol, *CB_Imo, *CB_Recebida, *CB_Entregue,
        *CB_Area, *CB_Modal, *CB_NRef, *CB_Filial, *CB_Finaliza, *CB_Operacao;

    void FormShow() override;
};

// Registers the screens the dispatcher and the list open by name.
void registraTelasResPeriodo();
