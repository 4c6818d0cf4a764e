#pragma once

/** The main window's skin: shared by every window of the process, handed down by VelaSkinElement. */
class MainVelaSkin
{
public:
    virtual ~MainVelaSkin() = default;
};

/** The product's main skin. */
class MyVelaSkin : public MainVelaSkin
{
};
