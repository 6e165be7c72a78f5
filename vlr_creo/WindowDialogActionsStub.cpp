// Placeholders for the window's dialog actions until they are built; they do
// nothing.
#include "vlr_creo/Window.h"

namespace vlr_creo {

void Window::openViewPortSettings()
{
}
void Window::openMaterialEditor()
{
}
void Window::assignMaterial()
{
}

}  // namespace vlr_creo
