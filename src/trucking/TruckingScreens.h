#pragma once
// Registers the trucking screens the menu and other screens open by class name.
void registraTelasTruck();
