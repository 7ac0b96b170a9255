
// Colour and discard flag of the line's first vertex, for every vertex of its band.
in vec3 VertColor[];
flat in int iDiscard[];
out vec3 fColor;
flat out int Discard;

void ThickLineVertexOutputs()
{
    fColor = VertColor[0];
    Discard = iDiscard[0];
}
